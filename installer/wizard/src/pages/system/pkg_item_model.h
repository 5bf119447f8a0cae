// The software list as a tree with tick boxes; the ticks are read from and
// written into an outside list of package names.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include <memory>

class PkgTreeItem;

class PkgItemModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Loads the software list of the resource collection.
    explicit PkgItemModel(QStringList* selection = nullptr, QObject* parent = nullptr);
    ~PkgItemModel() override;

    void setSelectionList(QStringList* selection);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void loadSoftwareList();
    PkgTreeItem* itemAt(const QModelIndex& index) const;
    QModelIndex indexOf(PkgTreeItem* item) const;
    Qt::CheckState checkState(const PkgTreeItem& item) const;
    void announceCheckChange(PkgTreeItem* item);

    QStringList* selection_list;
    std::unique_ptr<PkgTreeItem> root;
};
