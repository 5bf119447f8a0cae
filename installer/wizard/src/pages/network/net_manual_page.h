// Page 14: static IPv4 and IPv6 configuration, and the interface it is for.
#pragma once

#include "galdren_wizard/answer_page.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class SubnetBox;
struct NetworkConfig;
struct WizardAnswers;

class NetManualPage : public AnswerPage {
public:
    explicit NetManualPage(QWidget* parent = nullptr);
    ~NetManualPage() override;

    void initializePage() override;
    bool isComplete() const override;

private:
    QVBoxLayout* ipv4Column();
    QVBoxLayout* ipv6Column();
    void offerInterfaceList();
    // Copies the user's edits of `edit` into the answers' `family`.`field`.
    void copyEdits(QLineEdit* edit, NetworkConfig WizardAnswers::*family, QString NetworkConfig::*field);
    void enableIpv4(bool on);
    void enableIpv6(bool on);

    QWidget* interfaceArea;
    QCheckBox* ipv6Enable;
    QCheckBox* ipv4Enable;
    QLineEdit* ipv6Address;
    QLineEdit* ipv6Gateway;
    QLineEdit* ipv6Dns;
    QSpinBox* ipv6Prefix;
    QLineEdit* ipv4Address;
    QLineEdit* ipv4Gateway;
    QLineEdit* ipv4Dns;
    SubnetBox* ipv4Subnet;
};
