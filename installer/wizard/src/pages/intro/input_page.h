// Page 1: the keyboard layout, preselected from the running X server and
// applied to the live display on every pick; kept as the field "keymap".
#pragma once

#include <galdren_common/wizard_page.h>

class QListWidget;
class QListWidgetItem;

class InputPage : public GaldrenWizardPage {
public:
    explicit InputPage(QWidget* parent = nullptr);
    ~InputPage() override;

    void initializePage() override;

private:
    void layoutChanged(QListWidgetItem* current);

    QListWidget* layoutList;
};
