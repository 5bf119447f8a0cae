// Page 22: up to four people who will use the computer.
#pragma once

#include <galdren_common/wizard_page.h>

#include <array>

class UserAccountWidget;

class AccountPage : public GaldrenWizardPage {
public:
    explicit AccountPage(QWidget* parent = nullptr);
    ~AccountPage() override;

    // Renews the commit page, then refuses a reserved user name.
    bool validatePage() override;
    // Every row blank or filled in consistently.
    bool isComplete() const override;

    std::array<UserAccountWidget*, 4> account_widgets;
};
