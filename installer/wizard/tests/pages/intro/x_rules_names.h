// Sets the XKB rules names of the X display named by DISPLAY, the way a
// server announces its keyboard layout.
#pragma once

#include <string>

// Announces `layout` as the server's layout; false without a display.
bool announce_x_layout(const std::string& layout);
// Removes the announcement altogether.
bool withdraw_x_layout();
