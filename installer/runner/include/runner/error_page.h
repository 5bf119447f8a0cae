// Page 1 of the runner: what failed, and the log viewer, saving and a terminal.
#pragma once

#include <galdren_common/wizard_page.h>

#include <QProcess>

class QLabel;

namespace runner {

class ErrorPage : public GaldrenWizardPage {
public:
    explicit ErrorPage(QWidget* parent = nullptr);
    ~ErrorPage() override;

    void initializePage() override;

    QString summaryText() const;
    QString detailsText() const;

    // Sets the two texts for a failure during `step`; other steps keep them.
    void describeFailure(int step);

    void viewLog();
    void openTerminal();

private:
    void terminal_error(QProcess* terminal, QProcess::ProcessError error);
    void terminal_finished(QProcess* terminal);

    QLabel* summary_label;
    QLabel* details_label;
};

}  // namespace runner
