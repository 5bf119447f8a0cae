// The chosen network's security, the passphrase field and unlisted networks.
#include "custom_wifi_dialog.h"
#include "wireless_page.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <galdren_common/keyboard_return.h>

namespace {

enum class Security {
    Open,
    Enterprise,
    Wpa,
    Wep
};

// The first flag that names a known security decides.
Security security_of(const QStringList& flags)
{
    // Flags are matched by prefix, since further text may follow: "WPA2-PSK-CCMP" then "ESS" gives
    // Wpa at the first flag, while "ESS" alone matches nothing and counts as Open.
    for (const QString& flag : flags) {
        if (flag.startsWith(QLatin1String("WPA-EAP")) || flag.startsWith(QLatin1String("WPA2-EAP")))
            return Security::Enterprise;
        if (flag.startsWith(QLatin1String("WPA-PSK")) || flag.startsWith(QLatin1String("WPA2-PSK")))
            return Security::Wpa;
        if (flag.startsWith(QLatin1String("WEP")))
            return Security::Wep;
    }
    return Security::Open;
}

// The level that sorts an unlisted network; it is never shown.
constexpr int unlisted_level = 2;

}  // namespace

void NetworkSimpleWirelessPage::networkChanged(QListWidgetItem* current, QListWidgetItem*)
{
    // The previous network's passphrase must not carry over. Hidden is also the state that
    // isComplete() and startAssociation() read as "no passphrase needed", so each network starts
    // from it.
    passphrase_edit->clear();
    passphrase_edit->hide();
    hint_label->setText(QString());
    // There is no current entry once the list is cleared for a new scan.
    if (!current) {
        emit completeChanged();
        return;
    }

    switch (security_of(current->data(flags_role).toStringList())) {
    case Security::Open:
        break;
    case Security::Enterprise:
        // The field is shown but disabled and empty, so isComplete() stays false and the wizard
        // can't go on with such a network.
        showPassphraseField(false, tr("WPA Enterprise networks are not supported in this release of Galdren."),
                            tr("Enter network credentials:"));
        break;
    case Security::Wpa:
        showPassphraseField(true, tr("WPA Passphrase"), tr("Enter network password:"));
        break;
    case Security::Wep:
        showPassphraseField(true, tr("WEP Passphrase"), tr("Enter network password:"));
        break;
    }
    emit completeChanged();
}

void NetworkSimpleWirelessPage::showPassphraseField(bool enabled, const QString& placeholder, const QString& hint)
{
    passphrase_edit->setEnabled(enabled);
    passphrase_edit->setPlaceholderText(placeholder);
    hint_label->setText(hint);
    passphrase_edit->show();
}

void NetworkSimpleWirelessPage::addUnlistedNetwork()
{
    const galdren::KeyboardReturn keyboard_return(this);
    CustomWiFiDialog dialog;
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto* entry =
        new QListWidgetItem(QIcon::fromTheme(QStringLiteral("network-wireless-signal-none")), dialog.networkName());
    entry->setToolTip(tr("Frequency: Unknown"));
    // The same role as on a scanned entry, so networkChanged() picks the passphrase field without
    // knowing where the entry came from.
    entry->setData(flags_role, dialog.securityFlags());
    entry->setData(level_role, unlisted_level);
    // The list takes ownership; the next startScan() clears the entry with the rest.
    network_list->insertItem(0, entry);
}
