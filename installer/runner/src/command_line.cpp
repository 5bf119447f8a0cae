/*
 * Names the application for Qt and turns the argument list into a CommandLine. The help and
 * version options go with the parser to the shared installer helper, whose answer also decides
 * whether the automatic switch counts.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace runner {

void set_application_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvel Linux"));
    QCoreApplication::setApplicationName(QStringLiteral("Galdren Runner GUI"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.9.8"));
}

CommandLine parse_command_line(const QStringList& arguments)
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
    command_line.answer = galdren::parse_installer_command_line(parser, arguments, help, version);
    // Automatic mode is taken only from a command line that leads to a run: with another request,
    // such as one for help, it stays false even if the switch was given.
    command_line.automatic = command_line.answer.request == galdren::CommandLineRequest::Run && parser.isSet(automatic);
    return command_line;
}

}  // namespace runner
