// Page 14: static IPv4 and IPv6 configuration, and the interface it is for.
#pragma once

#include <galdren_common/wizard_page.h>

#include <QString>

class GaldrenWizard;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class SubnetBox;
struct NetworkConfig;

class NetManualPage : public GaldrenWizardPage {
public:
    explicit NetManualPage(QWidget *parent = nullptr);
    ~NetManualPage() override;

    void initializePage() override;
    bool isComplete() const override;

private:
    QVBoxLayout *ipv4Column();
    QVBoxLayout *ipv6Column();
    void offerInterfaceList();
    // Copies the user's edits of `edit` into the wizard's `family`.`field`.
    void copyEdits(QLineEdit *edit, NetworkConfig GaldrenWizard::*family, QString NetworkConfig::*field);
    void enableIpv4(bool on);
    void enableIpv6(bool on);

    QWidget *interfaceArea;
    QCheckBox *ipv6Enable;
    QCheckBox *ipv4Enable;
    QLineEdit *ipv6Address;
    QLineEdit *ipv6Gateway;
    QLineEdit *ipv6Dns;
    QSpinBox *ipv6Prefix;
    QLineEdit *ipv4Address;
    QLineEdit *ipv4Gateway;
    QLineEdit *ipv4Dns;
    SubnetBox *ipv4Subnet;
};
