/*
 * Adapts a tree of PkgTreeItem nodes to Qt's item model interface and works out tick states on
 * demand. The tree is read once during construction and keeps its shape afterwards; each index
 * carries a pointer to its node. Ticks are not stored in the nodes: checkState compares a node's
 * packages with the outside list, and setData changes that list and then announces the affected
 * rows.
 */
#include "pkg_item_model.h"

#include "package_list_reader.h"
#include "pkg_tree_item.h"

#include <galdren_common/resource_paths.h>

#include <QFile>
#include <QMessageBox>

PkgItemModel::PkgItemModel(QStringList* selection, QObject* parent)
    : QAbstractItemModel(parent), selection_list(selection),
      root(std::make_unique<PkgTreeItem>(QStringLiteral("Root Item"), QStringLiteral("root"),
                                         QStringLiteral("The root of the tree.  Never seen."), QString()))
{
    // The rows are added without any reset or insert signals, which works because no view can be
    // attached to the model yet.
    loadSoftwareList();
}

PkgItemModel::~PkgItemModel() = default;

void PkgItemModel::loadSoftwareList()
{
    QFile list(QString::fromLatin1(galdren::resources::software_list));
    if (!list.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(nullptr, tr("Could Not Load Software List"),
                              tr("An issue occurred loading the available software list."), QMessageBox::Ok);
        // The root has no children at this point, so the model stays usable as an empty tree.
        return;
    }
    read_package_list(list.readAll(), *root);
}

// The list is not owned and must outlive its use here; null makes every box read as unticked.
void PkgItemModel::setSelectionList(QStringList* selection) { selection_list = selection; }

PkgTreeItem* PkgItemModel::itemAt(const QModelIndex& index) const
{
    // Qt uses the invalid index for the parent of the top-level rows, which here is the hidden
    // root.
    if (!index.isValid())
        return root.get();
    return static_cast<PkgTreeItem*>(index.internalPointer());
}

QModelIndex PkgItemModel::indexOf(PkgTreeItem* item) const { return createIndex(item->row(), 0, item); }

QModelIndex PkgItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    PkgTreeItem* child = itemAt(parent)->child(row);
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex PkgItemModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    PkgTreeItem* parent_item = itemAt(index)->parentItem();
    // The root never gets an index of its own, so top-level items report an invalid parent,
    // matching itemAt.
    if (!parent_item || parent_item == root.get())
        return QModelIndex();
    return indexOf(parent_item);
}

int PkgItemModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return itemAt(parent)->childCount();
}

int PkgItemModel::columnCount(const QModelIndex&) const { return 1; }

Qt::CheckState PkgItemModel::checkState(const PkgTreeItem& item) const
{
    // A category counts its own package, if it has one, along with those of all its descendants.
    // With three packages, none selected gives Unchecked, one or two PartiallyChecked and three
    // Checked.
    const QStringList packages = item.packages();
    if (!selection_list || packages.isEmpty())
        return Qt::Unchecked;
    int selected = 0;
    for (const QString& package : packages) {
        if (selection_list->contains(package))
            ++selected;
    }
    if (selected == packages.size())
        return Qt::Checked;
    return selected > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

QVariant PkgItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    const PkgTreeItem& item = *itemAt(index);
    if (role == Qt::CheckStateRole)
        return checkState(item);
    return item.data(index.column(), role);
}

bool PkgItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    PkgTreeItem* item = itemAt(index);
    // Without a list there is nothing to record the tick in.
    if (!selection_list)
        return true;
    const QStringList packages = item->packages();
    if (value.toBool()) {
        // Ticking a partly selected category appends names that may already be in the list.
        // Unticking copes with this, as removeAll drops every copy.
        selection_list->append(packages);
    } else {
        for (const QString& package : packages)
            selection_list->removeAll(package);
    }
    announceCheckChange(item);
    return true;
}

void PkgItemModel::announceCheckChange(PkgTreeItem* item)
{
    const QVector<int> roles{Qt::CheckStateRole};
    const QModelIndex changed = indexOf(item);
    emit dataChanged(changed, changed, roles);
    if (item->childCount() > 0)
        emit dataChanged(index(0, 0, changed), index(item->childCount() - 1, 0, changed), roles);
    // An ancestor's state depends on the packages below it, so each one up to the root, which has
    // no index, must be repainted too.
    for (PkgTreeItem* ancestor = item->parentItem(); ancestor && ancestor != root.get();
         ancestor = ancestor->parentItem()) {
        const QModelIndex above = indexOf(ancestor);
        emit dataChanged(above, above, roles);
    }
}

QVariant PkgItemModel::headerData(int, Qt::Orientation, int) const { return {}; }

Qt::ItemFlags PkgItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() != 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
}
