// Helpers shared by the wireless page's tests.
#pragma once

#include "modal_dialogs.h"

#include <functional>

class QWidget;

namespace wireless_test {

// Makes a small icon theme holding the icons the wireless page asks for the
// current theme, so that their names can be checked.
void install_icon_theme();

}  // namespace wireless_test
