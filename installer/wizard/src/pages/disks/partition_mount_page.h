// Page 7: which partition is mounted where, and which are formatted first.
#pragma once

#include "galdren_wizard/answer_page.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class PartitionMountPage : public AnswerPage {
public:
    // Item data roles of one assignment in the mount list.
    enum MountRole {
        PartitionRole = Qt::UserRole + 1,
        MountPointRole = Qt::UserRole + 2,
        FormatRole = Qt::UserRole + 3,
        FileSystemRole = Qt::UserRole + 4,
    };

    explicit PartitionMountPage(QWidget* parent = nullptr);
    ~PartitionMountPage() override;

    bool isComplete() const override;

    // Asks for one more assignment with the mount dialog.
    void addMount();
    // The script's "fs" and "mount" lines of every assignment, in list order.
    QStringList mountLines() const;

private:
    void removeMount();

    QListWidget* mount_list = nullptr;
    QPushButton* remove_button = nullptr;
};
