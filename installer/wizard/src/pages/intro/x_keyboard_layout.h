// The keyboard layout the running X server uses, as its XKB rules names say.
#pragma once

#include <string>

// The layout text of the X display named by the environment (for example
// "us", or "us,de" for two layouts); empty when there is no display, the
// X libraries are missing or the server gives no layout.
std::string current_x_keyboard_layout();
