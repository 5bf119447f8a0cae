// Page 2 of the runner: success, saving the installation data, and in
// automatic mode closing by itself after 15 seconds.
#pragma once

#include <galdren_common/wizard_page.h>

namespace runner {

class FinishedPage : public GaldrenWizardPage {
public:
    explicit FinishedPage(QWidget* parent = nullptr);
    ~FinishedPage() override;

    void initializePage() override;

private:
    void auto_accept();
};

}  // namespace runner
