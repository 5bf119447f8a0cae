/*
 * Collects the mount assignments, with the list widget as their only store: each item holds its
 * partition, mount point, format flag and file system under the MountRole values. addMount() adds
 * an item from the dialog, removeMount() deletes the current one, and mountLines() turns the items
 * into script lines. Inserted or removed rows emit completeChanged, on which the wizard asks
 * isComplete() again whether a root mount is present.
 */
#include "partition_mount_page.h"

#include "mount_dialog.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <galdren_common/keyboard_return.h>

GALDREN_WIZARD_PAGE(PageId::PartitionMountpoints, PartitionMountPage);

PartitionMountPage::PartitionMountPage(QWidget* parent) : AnswerPage(parent)
{
    setPagePixmap("disk");
    setTitle(tr("Set Mount Points"));

    mount_list = new QListWidget;
    auto* add_button = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), tr("&Add Mount..."));
    remove_button = new QPushButton(QIcon::fromTheme(QStringLiteral("list-remove")), tr("&Remove Mount"));
    remove_button->setEnabled(false);

    connect(add_button, &QPushButton::clicked, this, &PartitionMountPage::addMount);
    connect(remove_button, &QPushButton::clicked, this, &PartitionMountPage::removeMount);
    connect(mount_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { remove_button->setEnabled(current != nullptr); });
    connect(mount_list->model(), &QAbstractItemModel::rowsInserted, this, &PartitionMountPage::completeChanged);
    connect(mount_list->model(), &QAbstractItemModel::rowsRemoved, this, &PartitionMountPage::completeChanged);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_button);
    buttons->addWidget(remove_button);

    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(mount_list);
    layout->addLayout(buttons);
    layout->addStretch();
}

PartitionMountPage::~PartitionMountPage() = default;

bool PartitionMountPage::isComplete() const
{
    for (int row = 0; row < mount_list->count(); ++row) {
        // The mount point must be exactly "/": "/dev/sda2 on /" matches, while "/dev/sda1 on
        // /boot" and "/dev/sda1 on /mnt/" do not.
        if (mount_list->item(row)->text().endsWith(QLatin1String(" on /")))
            return true;
    }
    return false;
}

void PartitionMountPage::addMount()
{
    QStringList assigned_partitions;
    QStringList assigned_mount_points;
    for (int row = 0; row < mount_list->count(); ++row) {
        const QListWidgetItem* item = mount_list->item(row);
        assigned_partitions.append(item->data(PartitionRole).toString());
        assigned_mount_points.append(item->data(MountPointRole).toString());
    }

    // Needs a name to live until the method returns. Being declared before the dialog, it is also
    // destroyed after it.
    const galdren::KeyboardReturn keyboard_return(this);
    MountDialog dialog(assigned_partitions, assigned_mount_points, answers());
    if (dialog.exec() != QDialog::Accepted)
        return;

    auto* item = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("drive-harddisk")),
                                     tr("%1 on %2").arg(dialog.partition(), dialog.mountPoint()));
    item->setData(PartitionRole, dialog.partition());
    item->setData(MountPointRole, dialog.mountPoint());
    item->setData(FormatRole, dialog.formatPartition());
    item->setData(FileSystemRole, dialog.fileSystem());
    // Added last, since the insertion makes the wizard call isComplete(), which reads the item's
    // text.
    mount_list->addItem(item);
}

void PartitionMountPage::removeMount()
{
    const int row = mount_list->currentRow();
    if (row < 0)
        return;
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete mount_list->takeItem(row);
}

QStringList PartitionMountPage::mountLines() const
{
    QStringList lines;
    for (int row = 0; row < mount_list->count(); ++row) {
        const QListWidgetItem* item = mount_list->item(row);
        const QString partition = item->data(PartitionRole).toString();
        // The "fs" line comes before the "mount" line of the same partition, so that it is
        // formatted before it is mounted. /dev/sda1 with ext4 on / gives "fs /dev/sda1 ext4", then
        // "mount /dev/sda1 /"; without formatting only the second line appears.
        if (item->data(FormatRole).toBool())
            lines.append(QStringLiteral("fs %1 %2").arg(partition, item->data(FileSystemRole).toString()));
        lines.append(QStringLiteral("mount %1 %2").arg(partition, item->data(MountPointRole).toString()));
    }
    return lines;
}
