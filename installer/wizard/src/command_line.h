// The wizard program's command line: Qt's help and version options only.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class CommandLineRequest {
    Run,
    Help,
    Version,
    Invalid,
};

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Run;
    QString help_text;
};

// The application identity the help and version texts are made of.
void set_application_identity();

// Needs an application object (for the program name in the help text), but no display.
CommandLine parse_command_line(const QStringList &arguments);

// Prints what the command line asks for and returns the exit status; nothing to run the wizard.
std::optional<int> answer_command_line(const CommandLine &command_line);
