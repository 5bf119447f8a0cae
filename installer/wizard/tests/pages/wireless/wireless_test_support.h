// Helpers shared by the wireless page's tests.
#pragma once

#include <functional>

class QWidget;

namespace wireless_test {

// Makes a small icon theme holding the icons the wireless page asks for the
// current theme, so that their names can be checked.
void install_icon_theme();

// Calls `handle` with the next modal window that opens (from its event loop).
void on_next_modal(std::function<void(QWidget *)> handle);

}  // namespace wireless_test
