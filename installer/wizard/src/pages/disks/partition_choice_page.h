// Page 5: how the chosen disk is to be prepared: erased and partitioned
// automatically, used with its existing partitions, or edited by hand.
#pragma once

#include "galdren_wizard/answer_page.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QRadioButton;

class PartitionChoicePage : public AnswerPage {
public:
    explicit PartitionChoicePage(QWidget* parent = nullptr);
    ~PartitionChoicePage() override;

    void initializePage() override;
    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

private:
    QRadioButton* addOption(const QString& text, const QString& help);
    void setDiskFlags(bool erase);
    bool diskHasContents() const;

    QLabel* heading = nullptr;
    QButtonGroup* options = nullptr;
    QRadioButton* erase_option = nullptr;
    QLabel* erase_description = nullptr;
    QRadioButton* existing_option = nullptr;
    QLabel* existing_description = nullptr;
    QRadioButton* manual_option = nullptr;
    QLabel* manual_description = nullptr;
};
