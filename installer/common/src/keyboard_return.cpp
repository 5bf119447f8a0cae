/*
 * Remembers the focused widget on construction and, on destruction, activates the window of the
 * origin widget and gives the focus back.
 */
#include "galdren_common/keyboard_return.h"

#include <QApplication>

namespace galdren {

KeyboardReturn::KeyboardReturn(QWidget* origin) : origin_(origin), focus_(QApplication::focusWidget()) {}

KeyboardReturn::~KeyboardReturn()
{
    if (!origin_)
        return;
    QWidget* window = origin_->window();
    if (!window->isVisible())
        return;
    window->activateWindow();
    // The origin takes the focus when the remembered widget cannot.
    QWidget* target = focus_ && focus_->window() == window && focus_->isVisible() && focus_->isEnabled()
                          ? focus_.data()
                          : origin_.data();
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace galdren
