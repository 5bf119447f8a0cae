// The small "loading" window shown while the wizard is built.
#pragma once

#include <QDialog>

class WaitDialog : public QDialog {
public:
    WaitDialog();
    ~WaitDialog() override;

    // Neither Enter nor Escape closes it.
    void accept() override;
    void reject() override;
};
