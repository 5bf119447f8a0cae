// Page 17: the software set and the desktop environment.
#pragma once

#include "galdren_wizard/answer_page.h"
#include "galdren_wizard/wizard_answers.h"

#include <QByteArray>

class QRadioButton;

class PkgSimplePage : public AnswerPage {
public:
    explicit PkgSimplePage(QWidget* parent = nullptr);

    // Standard, and the desktop named by XDG_CURRENT_DESKTOP (else KDE Plasma).
    void initializePage() override;
    // Custom rebuilds the defaults page; any other set resets the defaults.
    bool validatePage() override;
    int nextId() const override;

private:
    QRadioButton* standard;
    QRadioButton* kde;
    QRadioButton* lxqt;
    QRadioButton* mate;
    QRadioButton* xfce;
};

// The desktop button to preselect for a value of XDG_CURRENT_DESKTOP.
DesktopType desktop_for_environment(const QByteArray& current_desktop);
