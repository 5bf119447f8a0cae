// Page 18: the software list with tick boxes, for the Custom software set.
#pragma once

#include "galdren_wizard/answer_page.h"

class PkgItemModel;
class QLabel;
class QModelIndex;

class PkgCustomPage : public AnswerPage {
public:
    explicit PkgCustomPage(QWidget* parent = nullptr);

    // Ticks read and write the answers' selected packages from here on.
    void initializePage() override;

private:
    void showDescription(const QModelIndex& current);

    QLabel* description;
    PkgItemModel* model;
};
