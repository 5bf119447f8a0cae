/*
 * Tells the user that the installation succeeded and offers to save its script and log through
 * saveData. When the wizard runs in automatic mode, showing the page also starts a timer that
 * accepts the wizard.
 */
#include "runner/finished_page.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include "runner/executor_wizard.h"
#include "runner/installation_data.h"

namespace runner {
namespace {

QString translated(const char* text) { return QCoreApplication::translate("FinishedPage", text); }

}  // namespace

FinishedPage::FinishedPage(QWidget* parent) : GaldrenWizardPage(parent)
{
    setTitle(translated("Tarvel Linux Successfully Installed"));
    setPagePixmap("finish");

    auto* label = new QLabel(translated(
        "Congratulations!\n\nTarvel Linux has been successfully installed on this computer.  Be sure to read our "
        "Handbooks to learn how to get the most out of your new operating environment.\n\nRemember to eject your "
        "installation media (CD, DVD, USB drive).\n\nWe hope you enjoy using Tarvel.\n\nChoose \"Finish\" to "
        "restart your computer."));
    label->setWordWrap(true);

    auto* save = new QPushButton(translated("&Save Installation Data"), this);
    save->setWhatsThis(translated("Saves the GaldrenScript and log files associated with this installation."));
    // A push button in a dialog is an auto-default button unless told otherwise, and with the
    // focus it would then take the Enter key from Finish.
    save->setDefault(false);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { saveData(this); });

    auto* layout = new QVBoxLayout;
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(save, 0, Qt::AlignCenter);
    setLayout(layout);
}

FinishedPage::~FinishedPage() = default;

// QWizard calls this when the page is about to be shown, so the 15 seconds count from then and not
// from the building of the wizard. Outside automatic mode, or without an ExecutorWizard around the
// page, no timer is made.
void FinishedPage::initializePage()
{
    const auto* owner = galdrenWizard<ExecutorWizard>();
    if (!owner || !owner->automatic)
        return;
    auto* timer = new QTimer(this);
    timer->setInterval(15000);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &FinishedPage::auto_accept);
    timer->start();
}

void FinishedPage::auto_accept()
{
    if (wizard())
        wizard()->accept();
}

}  // namespace runner
