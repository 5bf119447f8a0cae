/*
 * Sets the application's identity and turns the arguments into an answer through the shared
 * installer parser. The identity has to be in place before parsing, since the help and version
 * texts are made from it.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

void set_application_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvel Linux"));
    QCoreApplication::setApplicationName(QStringLiteral("Galdren Qt UI"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.9.8"));
}

galdren::CommandLineAnswer parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Guides the user through creation of a GaldrenScript."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    return galdren::parse_installer_command_line(parser, arguments, help, version);
}
