// Page 23: the summary of the main answers, and Install.
#pragma once

#include "galdren_wizard/answer_page.h"

class QLabel;

class CommitPage : public AnswerPage {
public:
    explicit CommitPage(QWidget* parent = nullptr);
    ~CommitPage() override;

    // Fills the summary from the current answers.
    void initializePage() override;
    // Refuses while a tool of the tools menu still runs.
    bool validatePage() override;

private:
    QString diskLayoutText() const;
    QString networkingText() const;
    QString softwareText() const;

    QLabel* summary_label;
};
