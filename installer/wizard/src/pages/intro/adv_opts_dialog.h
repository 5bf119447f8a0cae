// The advanced options: version, repository and signing-key URLs, target
// architecture and sub-architecture, written into the wizard on Save.
#pragma once

#include "galdren_wizard/wizard_answers.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class GaldrenWizard;
class QComboBox;

class AdvOptsDialog : public QDialog {
public:
    AdvOptsDialog(GaldrenWizard *wizard, QWidget *parent);
    ~AdvOptsDialog() override;
};

// The sub-architectures offered for `arch`, in the order shown.
std::vector<std::pair<QString, Subarch>> subarch_choices(Arch arch);

// Refills `box` with the sub-architectures of `arch`, the wizard's stored
// sub-architecture current when it is among them.
void fill_subarch_box(QComboBox *box, Arch arch, const GaldrenWizard *wizard);
