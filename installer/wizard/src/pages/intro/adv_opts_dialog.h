// The advanced options: version, repository and signing-key URLs, target
// architecture and sub-architecture, written into the answers on Save.
#pragma once

#include "galdren_wizard/wizard_answers.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QComboBox;

class AdvOptsDialog : public QDialog {
public:
    // Offers the architectures of `arch_choices`, in their order.
    AdvOptsDialog(WizardAnswers& answers, const std::vector<std::pair<QString, Arch>>& arch_choices, QWidget* parent);
    ~AdvOptsDialog() override;
};

// The sub-architectures offered for `arch`, in the order shown.
std::vector<std::pair<QString, Subarch>> subarch_choices(Arch arch);

// Refills `box` with the sub-architectures of `arch`, the stored
// sub-architecture of `answers` current when it is among them.
void fill_subarch_box(QComboBox* box, Arch arch, const WizardAnswers& answers);
