// Page 8: automatic, manual or no networking; routes to the page that sets it up.
#pragma once

#include "galdren_wizard/answer_page.h"

#include <QString>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

class NetworkingPage : public AnswerPage {
public:
    explicit NetworkingPage(QWidget* parent = nullptr);
    ~NetworkingPage() override;

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    int nextId() const override;

    void choiceClicked(QAbstractButton* button);

    // The installation medium's local package store; without it networking
    // cannot be skipped. Tests point it elsewhere.
    static QString package_store;

private:
    QButtonGroup* choice_group;
    QRadioButton* auto_radio;
    QRadioButton* manual_radio;
    QRadioButton* skip_radio;
};
