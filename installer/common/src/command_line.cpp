/*
 * Turns a command line into a request and then into output and an exit status, using only text
 * output. Parsing records the help text and the kind of request in an answer; answering prints
 * what it calls for and returns a status, or nothing when the program should run. A rejected line
 * is also searched for options that a Qt GUI application would consume itself.
 */
#include "galdren_common/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace galdren {
namespace {

// Options a Qt GUI application takes out of its arguments itself.
bool is_gui_application_option(const QString& name)
{
    static const QStringList options = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("title"),
        QStringLiteral("name"),
        QStringLiteral("reverse"),
        QStringLiteral("session"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),
        QStringLiteral("qmljsdebugger"),
        QStringLiteral("nograb"),
        QStringLiteral("dograb"),
        QStringLiteral("sync"),
        QStringLiteral("visual"),
        QStringLiteral("ncols"),
        QStringLiteral("cmap"),
        QStringLiteral("fn"),
        QStringLiteral("font"),
        QStringLiteral("bg"),
        QStringLiteral("background"),
        QStringLiteral("fg"),
        QStringLiteral("foreground"),
        QStringLiteral("btn"),
        QStringLiteral("button"),
        QStringLiteral("im"),
        QStringLiteral("inputstyle"),
    };
    return options.contains(name);
}

// True when `arguments` hold an option of the GUI application ("-platform
// offscreen", "--style=fusion"): the parser alone cannot judge them.
bool holds_gui_application_option(const QStringList& arguments)
{
    // Skips the program name. Option values such as "offscreen" have no dash and are passed over.
    for (const QString& argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        // "--style=fusion" becomes "style=fusion", then "style". Without "=", indexOf gives -1 and
        // left(-1) keeps the whole name.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.left(name.indexOf(QLatin1Char('=')));
        if (is_gui_application_option(name))
            return true;
    }
    return false;
}

void print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

CommandLineAnswer parse_installer_command_line(QCommandLineParser& parser, const QStringList& arguments,
                                               const QCommandLineOption& help, const QCommandLineOption& version)
{
    CommandLineAnswer answer;
    // parse() only reports failure, whereas process() would print a message and end the program.
    const bool parsed = parser.parse(arguments);
    // Taken before the result is examined, because an invalid command line is answered with the
    // help text too.
    answer.help_text = parser.helpText();
    if (!parsed) {
        answer.request = CommandLineRequest::Invalid;
        answer.judged_by_gui_application = holds_gui_application_option(arguments);
    } else if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt prints this text itself, with the options of the application
        // object that exists, and ends the program with status 0.
        parser.process(arguments);
    } else if (parser.isSet(help)) {
        answer.request = CommandLineRequest::Help;
    } else if (parser.isSet(version)) {
        answer.request = CommandLineRequest::Version;
    }
    return answer;
}

std::optional<int> answer_command_line(const CommandLineAnswer& answer)
{
    switch (answer.request) {
    case CommandLineRequest::Run:
        // No status: the caller goes on to start the program.
        return std::nullopt;
    case CommandLineRequest::Help:
        print(answer.help_text);
        return 0;
    case CommandLineRequest::Version:
        print(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
              QLatin1Char('\n'));
        return 0;
    // The flag judged_by_gui_application is not looked at here, so a caller that wants the GUI
    // application to decide must check it before calling.
    case CommandLineRequest::Invalid:
        print(answer.help_text);
        return 1;
    }
    // Reached only by a value outside the enumeration.
    return 1;
}

}  // namespace galdren
