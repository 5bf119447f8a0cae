// Page 9: picks the interface to configure automatically when there are several.
#pragma once

#include "galdren_wizard/answer_page.h"

class QListWidget;

class NetworkIfacePage : public AnswerPage {
public:
    explicit NetworkIfacePage(QWidget* parent = nullptr);
    ~NetworkIfacePage() override;

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    int nextId() const override;

    void ifaceRowChanged(int row);

private:
    QListWidget* iface_list;
};
