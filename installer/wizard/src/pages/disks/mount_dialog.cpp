/*
 * Lets the user pair a free partition with a mount point and, if wanted, a new file system. The
 * constructor fills the lists once from the answers, minus what the caller says is taken, and ties
 * Confirm to the list's current item. Nothing is written back to the answers: after acceptance the
 * caller reads the getters, and to preset a choice it calls the setters before running the dialog.
 */
#include "mount_dialog.h"

#include "galdren_wizard/wizard_answers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These are suggestions only, as the box is editable and takes other paths too.
const char* const fixed_mount_points[] = {"/",          "/home", "/opt",    "/srv",    "/usr",
                                          "/usr/local", "/var",  "/var/db", "/var/log"};
const char* const fixed_file_systems[] = {"ext4", "xfs", "jfs", "hfs+", "vfat", "ext3"};

// A whole-disk file system is offered as the disk itself, else each partition of a labelled disk.
QStringList candidate_partitions(const WizardAnswers* answers, const QStringList& assigned)
{
    QStringList candidates;
    // Without answers the list is empty, no row can become current, and Confirm stays disabled.
    if (!answers)
        return candidates;
    auto offer = [&](const std::string& node) {
        const QString path = QString::fromStdString(node);
        if (!assigned.contains(path, Qt::CaseSensitive))
            candidates.append(path);
    };
    for (const Galdren::Plattor::Disk& disk : answers->disks) {
        // has_fs is tested first, so a disk with both a file system and a label is offered once,
        // as the disk, without its partitions.
        if (disk.has_fs) {
            offer(disk.node);
            continue;
        }
        if (!disk.has_label)
            continue;
        for (const Galdren::Plattor::Partition& partition : disk.partitions())
            offer(partition.node);
    }
    // This is plain text order: "/dev/sda10" comes before "/dev/sda2".
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

}  // namespace

MountDialog::MountDialog(const QStringList& assigned_partitions, const QStringList& assigned_mount_points,
                         const WizardAnswers* answers, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Choose Partition and Mount Point"));

    confirm_button = new QPushButton(tr("Confirm"));
    confirm_button->setEnabled(false);
    connect(confirm_button, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel_button = new QPushButton(tr("Cancel"));
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);

    partition_list = new QListWidget;
    partition_list->setWhatsThis(tr("A list of the partitions available on this system."));
    partition_list->addItems(candidate_partitions(answers, assigned_partitions));
    // This also runs for setPartition, since changing the current item from code emits the same
    // signal; a preset dialog can therefore be confirmed at once.
    connect(partition_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { confirm_button->setEnabled(current != nullptr); });

    mount_point_box = new QComboBox;
    mount_point_box->setEditable(true);
    mount_point_box->setWhatsThis(tr("Select where the partition will be mounted."));
    for (const char* mount_point : fixed_mount_points) {
        const QString text = QLatin1String(mount_point);
        if (!assigned_mount_points.contains(text, Qt::CaseSensitive))
            mount_point_box->addItem(text);
    }

    format_box = new QCheckBox(tr("Format"));
    format_box->setWhatsThis(tr("Erase and format this device with a new file system."));

    file_system_box = new QComboBox;
    file_system_box->setEditable(false);
    file_system_box->setWhatsThis(tr("Select the file system this partition will be formatted."));
    for (const char* file_system : fixed_file_systems)
        file_system_box->addItem(QLatin1String(file_system));

    auto* format_row = new QHBoxLayout;
    format_row->addWidget(format_box);
    format_row->addStretch();
    format_row->addWidget(file_system_box);

    auto* choices = new QVBoxLayout;
    choices->addWidget(new QLabel(tr("Partition")));
    choices->addWidget(partition_list);
    choices->addWidget(new QLabel(tr("will be mounted on")));
    choices->addWidget(mount_point_box);
    choices->addLayout(format_row);

    auto* buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    buttons->addWidget(confirm_button);
    buttons->addWidget(cancel_button);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);
}

MountDialog::~MountDialog() = default;

QString MountDialog::partition() const
{
    const QListWidgetItem* current = partition_list->currentItem();
    return current ? current->text() : QString();
}

void MountDialog::setPartition(const QString& partition)
{
    // A partition passed to the constructor as assigned was left out of the list and is not found
    // here, so a caller that edits an assignment has to omit that partition from the argument. No
    // match keeps the current selection.
    const QList<QListWidgetItem*> matches =
        partition_list->findItems(partition, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!matches.isEmpty())
        partition_list->setCurrentItem(matches.first());
}

QString MountDialog::mountPoint() const { return mount_point_box->currentText(); }

// In an editable box this puts the text into the edit, whether it is listed or not.
void MountDialog::setMountPoint(const QString& mount_point) { mount_point_box->setCurrentText(mount_point); }

bool MountDialog::formatPartition() const { return format_box->isChecked(); }

void MountDialog::setFormatPartition(bool format) { format_box->setChecked(format); }

// The box has a current entry whether or not Format is ticked, so formatPartition has to be
// checked before this text means anything.
QString MountDialog::fileSystem() const { return file_system_box->currentText(); }

// In a box that is not editable, setCurrentText selects a matching entry; a name outside the fixed
// list changes nothing.
void MountDialog::setFileSystem(const QString& file_system) { file_system_box->setCurrentText(file_system); }
