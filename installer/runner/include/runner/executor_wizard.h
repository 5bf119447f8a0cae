// The runner's window: the execute, error and finished pages.
#pragma once

#include <QWizard>

namespace runner {

class ExecutorWizard : public QWizard {
public:
    ExecutorWizard(QWidget* parent, bool automatic);
    ~ExecutorWizard() override;

    // Escape and the window's close button leave the wizard open.
    void reject() override;

    // True when the installation failed (any step marked as an issue).
    bool installationFailed() const;

    const bool automatic;
};

}  // namespace runner
