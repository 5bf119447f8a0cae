/*
 * Lists the disks held in the wizard's answers and records the one the user picks.
 * initializePage() turns each entry of answers->disks into a list item that carries the disk's
 * node under Qt::UserRole. A change of the current item runs chooseDisk(), which stores that node
 * as auto_disk and renews the partition manipulation page. isComplete() stays false while no item
 * is current, so with no disks, when a notice replaces the list, the page cannot be completed.
 */
#include "partition_disk_page.h"

#include "disk_description.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

GALDREN_WIZARD_PAGE(PageId::PartitionDisk, PartitionDiskPage);

namespace {

constexpr int disk_icon_size = 32;
constexpr int notice_icon_size = 128;

QString disk_text(const Galdren::Plattor::Disk& disk)
{
    // All four texts go into one arg() call, which fills the places in a single pass: a model name
    // that itself contains "%3" is shown unchanged instead of receiving a size.
    return QStringLiteral("%1 (%2)\n%3 available of %4")
        .arg(QString::fromStdString(disk.model), QString::fromStdString(disk.name),
             format_size(static_cast<std::uint32_t>(disk.free_size)),
             format_size(static_cast<std::uint32_t>(disk.total_size)));
}

}  // namespace

PartitionDiskPage::PartitionDiskPage(QWidget* parent) : AnswerPage(parent)
{
    setPagePixmap("disk");
    setTitle(tr("Select Installation Disk"));

    auto* label = new QLabel(tr("Select the hard disk on which to install Tarvel Linux."));
    label->setWordWrap(true);

    disk_list = new QListWidget;
    disk_list->setAutoFillBackground(true);
    disk_list->setFrameShape(QFrame::NoFrame);
    disk_list->setIconSize(QSize(disk_icon_size, disk_icon_size));
    disk_list->setMovement(QListView::Static);
    disk_list->setWrapping(true);
    const QColor window = palette().color(QPalette::Window);
    // Paints the list in the window's own colour. A window colour of 239, 240, 241 gives
    // "QListView { background: rgb(239, 240, 241); }".
    disk_list->setStyleSheet(QStringLiteral("QListView { background: rgb(%1, %2, %3); }")
                                 .arg(window.red())
                                 .arg(window.green())
                                 .arg(window.blue()));
    disk_list->setWhatsThis(tr("This is a list of hard disk drives found in your computer.  "
                               "Select the hard disk you wish to use for installation."));

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(10);
    layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(disk_list);

    connect(disk_list, &QListWidget::currentItemChanged, this, &PartitionDiskPage::chooseDisk);
}

PartitionDiskPage::~PartitionDiskPage() = default;

void PartitionDiskPage::initializePage()
{
    const WizardAnswers* answers = this->answers();
    if (!answers)
        return;
    for (const Galdren::Plattor::Disk& disk : answers->disks) {
        auto* item = new QListWidgetItem(disk_icon(disk), disk_text(disk));
        item->setToolTip(QString::fromStdString(disk.dev_path));
        // chooseDisk() reads the node back from this role; the tool tip is for display only.
        item->setData(Qt::UserRole, QString::fromStdString(disk.node));
        disk_list->addItem(item);
    }
    // Taking the keyboard focus would otherwise make the first disk current:
    // a disk is chosen only by the user.
    disk_list->setCurrentIndex(QModelIndex());
    if (answers->disks.empty())
        showNoDiskNotice();
}

bool PartitionDiskPage::isComplete() const { return disk_list->currentItem() != nullptr; }

void PartitionDiskPage::showNoDiskNotice()
{
    // Hidden, not deleted: isComplete() still asks the list for its current item.
    disk_list->setHidden(true);

    auto* icon = new QLabel;
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(notice_icon_size, notice_icon_size));
    icon->setAlignment(Qt::AlignCenter);
    auto* notice = new QLabel(tr("<p><strong>No disks have been found on your computer.</strong></p>"
                                 "<p>Consult the Installation Handbook for more information.</p>"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setTextFormat(Qt::RichText);

    // The unchecked cast relies on the constructor having installed a QVBoxLayout; another layout
    // type there needs a change here too. The stretches on both sides centre the notice
    // vertically.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addStretch();
    box->addWidget(icon);
    box->addWidget(notice);
    box->addStretch();
}

// `current` is null when the list loses its current item. auto_disk then keeps its value, and only
// the completion state is announced.
void PartitionDiskPage::chooseDisk(QListWidgetItem* current)
{
    GaldrenWizard* wizard = galdrenWizard();
    if (current && wizard) {
        answers()->auto_disk = current->data(Qt::UserRole).toString().toStdString();
        // Renewed after auto_disk is stored, so that whatever the renewal reads is already the new
        // choice.
        wizard->renewPage(PageId::PartitionManipulation);
    }
    emit completeChanged();
}
