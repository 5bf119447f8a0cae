// Gives the keyboard back to a window when a dialog opened from it closes.
// Without a window manager nobody else does: the window stays without
// keyboard focus until it is clicked.
#pragma once

#include <QPointer>
#include <QWidget>

namespace galdren {

// Declared just before a dialog is run from `origin`; when it goes out of
// scope it activates `origin`'s window and focuses the widget that had the
// keyboard when it was declared, or else `origin`.
class KeyboardReturn {
public:
    explicit KeyboardReturn(QWidget* origin);
    ~KeyboardReturn();

    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> origin_;
    QPointer<QWidget> focus_;
};

}  // namespace galdren
