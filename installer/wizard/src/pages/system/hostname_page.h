// Page 16: the computer's name.
#pragma once

#include "galdren_wizard/network_interface.h"

#include <galdren_common/wizard_page.h>

#include <QString>

class QLineEdit;

class HostnamePage : public GaldrenWizardPage {
public:
    explicit HostnamePage(QWidget *parent = nullptr);

    void initializePage() override;

private:
    QLineEdit *name_edit;
};

// "Tarvel-" and the last three octets of the first interface's address;
// "Tarvel-Banana" without interfaces or without a readable address.
QString default_host_name(const InterfaceMap &interfaces);
