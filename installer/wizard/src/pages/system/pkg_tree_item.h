// One node of the software list: a category or a package.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class PkgTreeItem {
public:
    // An empty `icon` means the package name is the icon's name.
    PkgTreeItem(const QString& title, const QString& package, const QString& description, const QString& icon,
                PkgTreeItem* parent = nullptr);
    ~PkgTreeItem();

    PkgTreeItem(const PkgTreeItem&) = delete;
    PkgTreeItem& operator=(const PkgTreeItem&) = delete;

    // Takes ownership of `item`, whose parent must be this node.
    void appendChild(PkgTreeItem* item);

    PkgTreeItem* child(int position) const;
    int childCount() const;
    // Position among the parent's children; 0 for the root.
    int row() const;
    PkgTreeItem* parentItem() const;
    // Column 0's value for the display, decoration, status-tip, What's This
    // and user roles; invalid for anything else.
    QVariant data(int column, int role) const;
    // The node's own package, then its children's packages, depth first.
    QStringList packages() const;

private:
    void collectPackages(QStringList& into) const;

    QVector<PkgTreeItem*> children;
    PkgTreeItem* parent;
    QString title;
    QString package;
    QString description;
    QString icon;
};
