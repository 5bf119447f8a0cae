/*
 * Holds the software tree's nodes, each owning its children and pointing back to its parent.
 * Constructing a node with a parent does not attach it; appendChild must follow, or the parent
 * neither lists nor deletes it.
 */
#include "pkg_tree_item.h"

#include <QIcon>

PkgTreeItem::PkgTreeItem(const QString& title, const QString& package, const QString& description, const QString& icon,
                         PkgTreeItem* parent)
    : parent(parent), title(title), package(package), description(description), icon(icon.isEmpty() ? package : icon)
{
}

// Deleting a node deletes its whole subtree, since each child does the same.
PkgTreeItem::~PkgTreeItem() { qDeleteAll(children); }

void PkgTreeItem::appendChild(PkgTreeItem* item) { children.append(item); }

PkgTreeItem* PkgTreeItem::child(int position) const
{
    if (position < 0 || position >= children.size())
        return nullptr;
    return children[position];
}

int PkgTreeItem::childCount() const { return children.size(); }

int PkgTreeItem::row() const
{
    if (!parent)
        return 0;
    // A linear search, giving -1 for a node that was never appended to its parent. The const_cast
    // only matches the list's element type.
    return parent->children.indexOf(const_cast<PkgTreeItem*>(this));
}

PkgTreeItem* PkgTreeItem::parentItem() const { return parent; }

QVariant PkgTreeItem::data(int column, int role) const
{
    if (column != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return title;
    case Qt::DecorationRole:
        return QIcon::fromTheme(icon);
    case Qt::StatusTipRole:
    case Qt::WhatsThisRole:
        return description;
    case Qt::UserRole:
        return package;
    default:
        return {};
    }
}

QStringList PkgTreeItem::packages() const
{
    QStringList list;
    collectPackages(list);
    return list;
}

void PkgTreeItem::collectPackages(QStringList& into) const
{
    // Nodes without a package name add nothing themselves, but their children are still visited.
    if (!package.isEmpty())
        into.append(package);
    for (const PkgTreeItem* item : children)
        item->collectPackages(into);
}
