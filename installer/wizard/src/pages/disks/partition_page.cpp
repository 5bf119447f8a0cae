/*
 * Runs the disk probe on a worker thread and hands its result to the rest of the wizard. Both
 * initializePage() and the rescan button enter through startProbe(), which shows the busy state
 * and starts a new thread. The thread's foundDisks signal leads to finishProbe(), which stores the
 * list in the answers, renews the disk selection page and moves on to the next page.
 */
#include "partition_page.h"

#include "partition_probe_thread.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

GALDREN_WIZARD_PAGE(PageId::Partition, PartitionPage);

PartitionPage::PartitionPage(QWidget* parent) : AnswerPage(parent)
{
    setPagePixmap("disk");
    setTitle(tr("Detecting Disks"));

    status_label = new QLabel;
    status_label->setWordWrap(true);
    busy_bar = new QProgressBar;
    // An empty range makes the bar show activity without a percentage.
    busy_bar->setRange(0, 0);
    rescan_button = new QPushButton(tr("Rescan Devices"));
    connect(rescan_button, &QPushButton::clicked, this, &PartitionPage::startProbe);
    rescan_button->setHidden(true);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(status_label);
    layout->addWidget(busy_bar);
    layout->addWidget(rescan_button, 0, Qt::AlignHCenter);
    layout->addStretch();
}

PartitionPage::~PartitionPage() = default;

void PartitionPage::initializePage() { startProbe(); }

bool PartitionPage::isComplete() const { return complete; }

void PartitionPage::startProbe()
{
    status_label->setText(
        tr("Please wait while System Installation collects information on your computer's disk drives."));
    rescan_button->setEnabled(false);
    rescan_button->setHidden(true);
    busy_bar->setHidden(false);

    if (probe_thread) {
        // It has delivered its list already; only its last instructions may remain.
        probe_thread->wait();
        // A QThread must not be destroyed while it runs, hence the wait() before this.
        probe_thread->deleteLater();
    }
    probe_thread = new PartitionProbeThread(this);
    // Connected before the start, so that no result is missed. The signal comes from the worker
    // but is queued to the page's thread, where finishProbe() may touch widgets.
    connect(probe_thread, &PartitionProbeThread::foundDisks, this, &PartitionPage::finishProbe);
    probe_thread->start(QThread::InheritPriority);
}

void PartitionPage::returnToThisPage(GaldrenWizard& wizard)
{
    // back() could not reach a page that is not in the history.
    if (!wizard.visitedIds().contains(int(PageId::Partition)))
        return;
    while (wizard.currentId() != int(PageId::Partition)) {
        const int before = wizard.currentId();
        wizard.back();
        // back() left the wizard where it was; without this check the loop would never end.
        if (wizard.currentId() == before)
            return;
    }
}

void PartitionPage::finishProbe(void* disks)
{
    // Takes ownership before anything else, so that the list is freed even when there is no wizard
    // to receive it.
    std::unique_ptr<std::vector<Galdren::Plattor::Disk>> found(
        static_cast<std::vector<Galdren::Plattor::Disk>*>(disks));

    rescan_button->setEnabled(true);
    rescan_button->setHidden(false);
    busy_bar->setHidden(true);
    status_label->setText(
        tr("System Installation has finished scanning your computer for disk drives.\n\n"
           "If you've changed your computer's disk drive layout, choose Rescan Devices to run another scan."));

    GaldrenWizard* wizard = galdrenWizard();
    if (wizard) {
        // Continue stays enabled during a rescan; a user who went on meanwhile
        // comes back here, so that no later page outlives the list it was built from.
        returnToThisPage(*wizard);
        answers()->disks = std::move(*found);
        wizard->renewPage(PageId::PartitionDisk);
    }

    complete = true;
    emit completeChanged();
    // Advances only from this page: if the way back stopped short, the user is not pushed on from
    // elsewhere.
    if (wizard && wizard->currentId() == int(PageId::Partition))
        wizard->next();
}
