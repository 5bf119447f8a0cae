// Page 16: the computer's name.
#pragma once

#include "galdren_wizard/answer_page.h"
#include "galdren_wizard/network_interface.h"

#include <QString>

class QLineEdit;

class HostnamePage : public AnswerPage {
public:
    explicit HostnamePage(QWidget* parent = nullptr);

    void initializePage() override;

private:
    QLineEdit* name_edit;
};

// "Tarvel-" and the last three octets of the first interface's address;
// "Tarvel-Banana" without interfaces or without a readable address.
QString default_host_name(const InterfaceMap& interfaces);
