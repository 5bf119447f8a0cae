// Page 20: whether a boot loader is installed, and which kernel.
#pragma once

#include "galdren_wizard/answer_page.h"

// Declares a page that writes its two choices into the shared answers through private setters as
// they are clicked; besides the groups, only the buttons that initializePage may preselect are
// kept as members.
class QButtonGroup;
class QRadioButton;

class BootPage : public AnswerPage {
public:
    explicit BootPage(QWidget* parent = nullptr);
    ~BootPage() override;

    void initializePage() override;

private:
    QWidget* buildKernelSection();
    void setInstallBootloader(int id);
    void setKernelPackage(const char* package);

    QButtonGroup* bootloader_options = nullptr;
    QRadioButton* install_option = nullptr;
    QButtonGroup* kernel_options = nullptr;
    QRadioButton* stable_option = nullptr;
    QRadioButton* mainline_option = nullptr;
};
