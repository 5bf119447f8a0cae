/*
 * Fills an icon list with the files below the avatars directory and remembers the path of the
 * picture last selected. Each item keeps its path as its tool tip, and the selection is read back
 * from there. Selecting sets the path, while Choose and Cancel only end the dialog, so a caller
 * must check the dialog's result before using selectedAvatar().
 */
#include "avatar_dialog.h"

#include <QDirIterator>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char avatars_directory[] = "/usr/share/user-manager/avatars";

}  // namespace

AvatarDialog::AvatarDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Choose Avatar"));

    picture_list = new QListWidget(this);
    picture_list->setViewMode(QListView::IconMode);
    // A 52-pixel cell around a 48-pixel icon leaves 2 pixels on each side.
    picture_list->setGridSize(QSize(52, 52));
    picture_list->setIconSize(QSize(48, 48));
    fillList();
    connect(picture_list, &QListWidget::itemSelectionChanged, this, &AvatarDialog::updateSelection);

    auto* choose = new QPushButton(tr("Choose"), this);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture_list);
    layout->addLayout(buttons);
}

AvatarDialog::~AvatarDialog() = default;

QString AvatarDialog::selectedAvatar() const { return selected_path; }

// Needs picture_list to exist already. If the directory is missing, the walk finds nothing and the
// list stays empty.
void AvatarDialog::fillList()
{
    // Hidden files are left out; symbolic links to directories are not followed.
    QDirIterator walk(QLatin1String(avatars_directory), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Passing the list as parent both inserts the item and makes the list its owner.
        auto* item = new QListWidgetItem(QIcon(QPixmap(path)), QString(), picture_list);
        item->setToolTip(path);
    }
}

void AvatarDialog::updateSelection()
{
    const QList<QListWidgetItem*> selected = picture_list->selectedItems();
    // Clearing the selection keeps the earlier path.
    if (!selected.isEmpty())
        selected_path = selected.front()->toolTip();
}
