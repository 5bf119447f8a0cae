// Page 19: the shell behind /bin/sh, the init system and the uevent manager.
#pragma once

#include "galdren_wizard/answer_page.h"

class QRadioButton;

class PkgDefaultsPage : public AnswerPage {
public:
    explicit PkgDefaultsPage(QWidget* parent = nullptr);

    // Shows the current choices of the answers.
    void initializePage() override;

private:
    QRadioButton* dash;
    QRadioButton* bash;
    QRadioButton* s6_linux_init;
    QRadioButton* sysv_init;
    QRadioButton* eudev;
    QRadioButton* mdevd;
};
