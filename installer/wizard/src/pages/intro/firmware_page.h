// Page 2: whether proprietary firmware is installed, kept in the wizard's
// install_firmware flag.
#pragma once

#include <galdren_common/wizard_page.h>

class FirmwarePage : public GaldrenWizardPage {
public:
    explicit FirmwarePage(QWidget *parent = nullptr);
    ~FirmwarePage() override;
};
