/*
 * Asks for a network name and a security type, and allows confirming only when both are given.
 * Every change to either input runs checkInput, which switches the Confirm button. After the
 * dialog is accepted, the caller reads the result through networkName and securityFlags.
 */
#include "custom_wifi_dialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Ids for the button group. They must not be -1, which checkedId returns when nothing is checked.
enum SecurityId {
    NoSecurity = 0,
    WepSecurity = 1,
    WpaSecurity = 2
};

}  // namespace

CustomWiFiDialog::CustomWiFiDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Add Wireless Network"));

    confirm_button = new QPushButton(tr("Confirm"));
    // No security type is preselected, so the form starts incomplete.
    confirm_button->setEnabled(false);
    auto* cancel_button = new QPushButton(tr("Cancel"));
    name_edit = new QLineEdit;
    name_edit->setWhatsThis(tr("The SSID of the network."));

    security_group = new QButtonGroup(this);
    security_group->setExclusive(true);
    none_radio = new QRadioButton(tr("None"));
    wep_radio = new QRadioButton(tr("WEP"));
    wpa_radio = new QRadioButton(tr("WPA/WPA2 Personal"));
    security_group->addButton(none_radio, NoSecurity);
    security_group->addButton(wep_radio, WepSecurity);
    security_group->addButton(wpa_radio, WpaSecurity);

    auto* security_row = new QHBoxLayout;
    for (QRadioButton* radio : {none_radio, wep_radio, wpa_radio})
        security_row->addWidget(radio, 0, Qt::AlignCenter);
    auto* button_row = new QHBoxLayout;
    button_row->addWidget(confirm_button, 0, Qt::AlignCenter);
    button_row->addWidget(cancel_button, 0, Qt::AlignCenter);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Network Name:"), name_edit);
    form->addRow(tr("Security Type:"), security_row);
    form->addRow(button_row);

    connect(confirm_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when the text is set by code, so setNetworkName updates the Confirm
    // button too.
    connect(name_edit, &QLineEdit::textChanged, this, &CustomWiFiDialog::checkInput);
    connect(security_group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &CustomWiFiDialog::checkInput);
}

CustomWiFiDialog::~CustomWiFiDialog() = default;

void CustomWiFiDialog::checkInput()
{
    // None is a real choice with id 0 and passes this test; only an untouched group gives -1.
    confirm_button->setEnabled(!name_edit->text().isEmpty() && security_group->checkedId() != -1);
}

QString CustomWiFiDialog::networkName() const { return name_edit->text(); }

void CustomWiFiDialog::setNetworkName(const QString& name) { name_edit->setText(name); }

QStringList CustomWiFiDialog::securityFlags() const
{
    switch (security_group->checkedId()) {
    case WepSecurity:
        return {QStringLiteral("WEP")};
    case WpaSecurity:
        return {QStringLiteral("WPA-PSK")};
    // Covers both None and no choice at all, so an empty list alone does not tell the two apart.
    default:
        return {};
    }
}
