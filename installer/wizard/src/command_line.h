// The wizard program's command line: Qt's help and version options only.
#pragma once

#include <galdren_common/command_line.h>

#include <QStringList>

// The application identity the help and version texts are made of.
void set_application_identity();

// Needs an application object (for the program name in the help text), but no display.
galdren::CommandLineAnswer parse_command_line(const QStringList& arguments);
