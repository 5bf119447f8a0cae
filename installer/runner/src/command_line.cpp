#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace runner {
namespace {

// Options a Qt GUI application takes out of its arguments itself.
bool is_gui_application_option(const QString &name)
{
    static const QStringList options = {
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"), QStringLiteral("display"),           QStringLiteral("geometry"),
        QStringLiteral("title"),      QStringLiteral("name"),               QStringLiteral("reverse"),
        QStringLiteral("session"),    QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"), QStringLiteral("qmljsdebugger"),     QStringLiteral("nograb"),
        QStringLiteral("dograb"),     QStringLiteral("sync"),               QStringLiteral("visual"),
        QStringLiteral("ncols"),      QStringLiteral("cmap"),               QStringLiteral("fn"),
        QStringLiteral("font"),       QStringLiteral("bg"),                 QStringLiteral("background"),
        QStringLiteral("fg"),         QStringLiteral("foreground"),         QStringLiteral("btn"),
        QStringLiteral("button"),     QStringLiteral("im"),                 QStringLiteral("inputstyle"),
    };
    return options.contains(name);
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

void set_application_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvel Linux"));
    QCoreApplication::setApplicationName(QStringLiteral("Galdren Runner GUI"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.9.8"));
}

CommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Executes a GaldrenScript with graphical progress indication."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption automatic(
        QStringLiteral("automatic"),
        QCoreApplication::translate("main", "Runs the Executor in Automatic mode.  After installation, the system "
                                            "will be restarted automatically."));
    parser.addOption(automatic);

    CommandLine command_line;
    const bool parsed = parser.parse(arguments);
    command_line.help_text = parser.helpText();
    if (!parsed) {
        command_line.request = Request::Invalid;
        const QStringList unknown = parser.unknownOptionNames();
        command_line.only_gui_options_unknown =
            !unknown.isEmpty() && std::all_of(unknown.begin(), unknown.end(), is_gui_application_option);
    }
    else if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        command_line.request = Request::Help;
    else if (parser.isSet(version))
        command_line.request = Request::Version;
    command_line.automatic = parsed && parser.isSet(automatic);
    return command_line;
}

int answer_command_line(const CommandLine &command_line)
{
    switch (command_line.request) {
    case Request::Run:
        return -1;
    case Request::Help:
        print(command_line.help_text);
        return 0;
    case Request::Version:
        print(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
              QLatin1Char('\n'));
        return 0;
    case Request::Invalid:
        print(command_line.help_text);
        return 1;
    }
    return 1;
}

}  // namespace runner
