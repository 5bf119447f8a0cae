// Page 21: the root account's passphrase, entered twice.
#pragma once

#include <galdren_common/wizard_page.h>

class QLineEdit;

class RootPassphrasePage : public GaldrenWizardPage {
public:
    explicit RootPassphrasePage(QWidget* parent = nullptr);
    ~RootPassphrasePage() override;

    // At least 8 UTF-16 code units, and the confirmation equal to it.
    bool isComplete() const override;

private:
    QLineEdit* passphrase_edit;
    QLineEdit* confirmation_edit;
};
