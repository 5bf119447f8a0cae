// Page 4: the disks the last probe found; the chosen one becomes the
// installation disk.
#pragma once

#include "galdren_wizard/answer_page.h"

class QListWidget;
class QListWidgetItem;

class PartitionDiskPage : public AnswerPage {
public:
    explicit PartitionDiskPage(QWidget* parent = nullptr);
    ~PartitionDiskPage() override;

    void initializePage() override;
    bool isComplete() const override;

private:
    void showNoDiskNotice();
    void chooseDisk(QListWidgetItem* current);

    QListWidget* disk_list = nullptr;
};
