/*
 * Offers a button that runs the partition editor as a separate process and blocks until it has
 * ended. launchPartitioner() goes through the privilege helper first and starts the editor
 * directly only if the helper itself cannot be started.
 */
#include "partition_manual_page.h"

#include "galdren_wizard/page_registry.h"

#include <QDebug>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

GALDREN_WIZARD_PAGE(PageId::PartitionManual, PartitionManualPage);

namespace {

constexpr char privilege_helper[] = "sudo";
constexpr char partition_editor[] = "/usr/bin/partitionmanager";
// QProcess::execute() returns -2 when the program cannot be started, -1 when it crashes and
// otherwise its exit code.
constexpr int process_not_started = -2;

}  // namespace

PartitionManualPage::PartitionManualPage(QWidget* parent) : GaldrenWizardPage(parent)
{
    auto* label = new QLabel(tr("Choose 'Launch Partitioner' to launch the manual partitioning utility.\n\n"
                                "When you have finished partitioning the disk, quit the partitioning utility and "
                                "choose Next."));
    label->setWordWrap(true);

    setPagePixmap("disk");
    setTitle(tr("Launch Manual Partitioner"));

    auto* button = new QPushButton(tr("Launch Partitioner"));
    button->setWhatsThis(tr("Opens the partition editor."));
    connect(button, &QPushButton::clicked, this, &PartitionManualPage::launchPartitioner);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
}

PartitionManualPage::~PartitionManualPage() = default;

void PartitionManualPage::launchPartitioner()
{
    const QString editor = QLatin1String(partition_editor);
    // Only a helper that did not start leads to the direct attempt. If it starts and ends with
    // exit code 1, for example, the method returns here, so the editor is not opened a second
    // time.
    if (QProcess::execute(QLatin1String(privilege_helper), {editor}) != process_not_started)
        return;
    // Without the helper the wizard may already hold the rights the editor needs.
    qDebug().noquote() << privilege_helper << "cannot be started; running" << editor << "directly";
    if (QProcess::execute(editor, {}) == process_not_started)
        qDebug().noquote() << editor << "cannot be started";
}
