// The runner's command line: help, version and "automatic".
#pragma once

#include <galdren_common/command_line.h>

#include <QStringList>

namespace runner {

struct CommandLine {
    galdren::CommandLineAnswer answer;
    bool automatic = false;
};

void set_application_identity();

// Needs an application object for the program name, but no display.
CommandLine parse_command_line(const QStringList& arguments);

}  // namespace runner
