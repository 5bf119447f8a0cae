// The runner's command line: help, version and "automatic".
#pragma once

#include <QString>
#include <QStringList>

namespace runner {

enum class Request { Run, Help, Version, Invalid };

struct CommandLine {
    Request request = Request::Run;
    bool automatic = false;
    // Invalid only through options that a GUI application takes itself.
    bool only_gui_options_unknown = false;
    QString help_text;
};

void set_application_identity();

// Needs an application object for the program name, but no display.
CommandLine parse_command_line(const QStringList &arguments);

// Prints the help or version text; the exit status, or -1 to run.
int answer_command_line(const CommandLine &command_line);

}  // namespace runner
