#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

void set_application_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvel Linux"));
    QCoreApplication::setApplicationName(QStringLiteral("Galdren Qt UI"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.9.8"));
}

CommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "Guides the user through creation of a GaldrenScript."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(arguments);
    CommandLine command_line{CommandLineRequest::Run, parser.helpText()};
    if (!parsed) {
        command_line.request = CommandLineRequest::Invalid;
    } else if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt prints this text itself, with the options of the application
        // object that exists, and ends the program with status 0.
        parser.process(arguments);
    } else if (parser.isSet(help)) {
        command_line.request = CommandLineRequest::Help;
    } else if (parser.isSet(version)) {
        command_line.request = CommandLineRequest::Version;
    }
    return command_line;
}

std::optional<int> answer_command_line(const CommandLine &command_line)
{
    switch (command_line.request) {
    case CommandLineRequest::Run:
        return std::nullopt;
    case CommandLineRequest::Help:
        print(command_line.help_text);
        return 0;
    case CommandLineRequest::Version:
        print(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
        return 0;
    case CommandLineRequest::Invalid:
        print(command_line.help_text);
        return 1;
    }
    return 1;
}
