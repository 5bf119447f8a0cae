/*
 * Holds the three pages under the ids that ExecutePage::nextId returns: 0 runs the installation, 1
 * reports a failure, 2 reports success. The button layout has no Next button, so the move off page
 * 0 comes from that page's timer.
 */
#include "runner/executor_wizard.h"

#include <galdren_common/wizard_page.h>

#include <QCoreApplication>

#include "runner/error_page.h"
#include "runner/execute_page.h"
#include "runner/finished_page.h"

namespace runner {

ExecutorWizard::ExecutorWizard(QWidget* parent, bool automatic) : QWizard(parent), automatic(automatic)
{
    setWindowTitle(QCoreApplication::translate("ExecutorWizard", "Tarvel Linux System Installation"));
    setFixedSize(installer_window_size());
    setPage(0, new ExecutePage);
    setPage(1, new ErrorPage);
    setPage(2, new FinishedPage);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    setButtonLayout({QWizard::Stretch, QWizard::FinishButton});
}

ExecutorWizard::~ExecutorWizard() = default;

// Escape and closing the window both end in reject, so doing nothing here keeps the wizard open.
void ExecutorWizard::reject() {}

bool ExecutorWizard::installationFailed() const
{
    const auto* execute_page = dynamic_cast<const ExecutePage*>(page(0));
    return execute_page && execute_page->hasFailed();
}

}  // namespace runner
