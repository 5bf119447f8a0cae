// Whether the display the GUI application would open can be opened, asked
// before that application exists: its own failure aborts the program.
#pragma once

#include <QString>

#include <optional>

namespace galdren {

// The platform the GUI application would use: the "-platform" argument,
// else QT_QPA_PLATFORM, else xcb; without its options.
QString chosen_platform(int argc, char** argv);

// Why the X display named by "-display" or DISPLAY cannot be opened, when
// the chosen platform is xcb; empty when it can, or on any other platform.
QString display_problem(int argc, char** argv);

// Writes "`program`: " and the problem on standard error and gives exit
// status 1 when there is a display problem; nothing otherwise. Needs an
// application object for the translation, but no display.
std::optional<int> refuse_without_display(const char* program, int argc, char** argv);

}  // namespace galdren
