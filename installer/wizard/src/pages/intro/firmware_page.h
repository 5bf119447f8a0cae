// Page 2: whether proprietary firmware is installed, kept in the answers'
// install_firmware flag.
#pragma once

#include "galdren_wizard/answer_page.h"

class FirmwarePage : public AnswerPage {
public:
    explicit FirmwarePage(QWidget* parent = nullptr);
    ~FirmwarePage() override;
};
