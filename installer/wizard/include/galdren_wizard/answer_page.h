// Base of the wizard pages that read or write answers: the wizard hands each
// such page its answers record when it takes the page in.
#pragma once

#include <galdren_common/wizard_page.h>

struct WizardAnswers;

class AnswerPage : public GaldrenWizardPage {
public:
    using GaldrenWizardPage::GaldrenWizardPage;

    // The record handed over; null for a page that no wizard took in.
    WizardAnswers* answers() const { return answers_; }
    void setAnswers(WizardAnswers* answers) { answers_ = answers; }

private:
    WizardAnswers* answers_ = nullptr;
};
