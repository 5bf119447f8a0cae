// Asking the wireless daemon for a scan and waiting for its results.
#include "wireless_page.h"

#include "galdren_wizard/wizard_answers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <string>

namespace {

constexpr char socket_directory[] = "/var/run/wpa_supplicant/";
constexpr unsigned int reply_timeout_ms = 2000;
constexpr int scan_timeout_ms = 15000;

}  // namespace

void NetworkSimpleWirelessPage::startScan()
{
    // Dropping the current entry also makes networkChanged() hide the passphrase field.
    network_list->clear();
    rescan_button->setEnabled(false);
    status_label->setText(tr("Scanning for networks..."));

    // An interface wlan0 gives "/var/run/wpa_supplicant/wlan0".
    std::string path = socket_directory + answers()->chosen_auto_iface;
    // The time limits below are measured from STAMP, which stands still until it is refreshed.
    tain_now_g();
    // The old connection's descriptor may be reused by the new one: nothing
    // may keep watching it.
    releaseNotifier(scan_notifier);
    abandonAssociation();
    wpactrl_end(&control);
    if (!wpactrl_start(&control, path.c_str(), reply_timeout_ms, &STAMP)) {
        rescan_button->setEnabled(false);
        status_label->setText(tr("Couldn't communicate with wireless system (Code %1)").arg(errno));
        return;
    }

    int requested = wpactrl_command(&control, "SCAN", &STAMP);
    // A busy daemon is already scanning, and the results of that scan serve as well.
    if (requested != WPACTRL_OK && requested != WPACTRL_FAILBUSY) {
        endScan(tr("Couldn't scan for wireless networks (Code %1)").arg(requested));
        return;
    }

    tain span;
    tain deadline;
    tain_from_millisecs(&span, scan_timeout_ms);
    tain_add(&deadline, &STAMP, &span);
    // The exchange and its item are members because they are used after this method returns. The
    // last argument comes back as page in scan_results_cb().
    wpactrl_xchg_init(&scan_exchange, &scan_item, 1, &deadline, this);
    if (!wpactrl_xchg_start(&control, &scan_exchange)) {
        endScan(tr("Failed to scan for wireless networks."));
        return;
    }

    releaseNotifier(scan_notifier);
    scan_notifier = new QSocketNotifier(control.fds[1], QSocketNotifier::Read, this);
    connect(scan_notifier, &QSocketNotifier::activated, this, &NetworkSimpleWirelessPage::scanEvent);
    scan_notifier->setEnabled(true);

    // A daemon that never answers still ends the scan at its deadline.
    QSocketNotifier* watching = scan_notifier;
    // At 15100 ms the 15000 ms deadline has passed, so scanEvent() takes its timeout branch. The
    // timer goes with the notifier, and the comparison covers one that is released but not yet
    // deleted.
    QTimer::singleShot(scan_timeout_ms + 100, Qt::PreciseTimer, watching, [this, watching] {
        if (scan_notifier == watching)
            scanEvent();
    });
}

// For failures before a notifier exists; once one is watching, finishScan() ends the scan and
// releases it.
void NetworkSimpleWirelessPage::endScan(const QString& text)
{
    rescan_button->setEnabled(true);
    status_label->setText(text);
}

void NetworkSimpleWirelessPage::scanEvent()
{
    tain_now_g();
    if (wpactrl_xchg_timeout(&control, &scan_exchange, &STAMP)) {
        finishScan(tr("Network scan timed out."));
        return;
    }
    if (wpactrl_update(&control) < 0) {
        finishScan(tr("Issue communicating with wireless system."));
        return;
    }
    // When the awaited event is there this runs scan_results_cb(), so the list is already filled
    // on a positive result. Zero means there is nothing to conclude yet, and the notifier stays.
    int result = wpactrl_xchg_event(&control, &scan_exchange, &STAMP);
    if (result == 0)
        return;
    // For -2 processScan() has already put the reason in the status, so that text is kept.
    if (result > 0)
        finishScan(tr("Select your wireless network."));
    else if (result == -2)
        finishScan(status_label->text());
    else
        finishScan(tr("Issue processing scanned networks (Code %1)").arg(result));
}

void NetworkSimpleWirelessPage::finishScan(const QString& message)
{
    releaseNotifier(scan_notifier);
    status_label->setText(message);
    rescan_button->setEnabled(true);
}

int NetworkSimpleWirelessPage::scan_results_cb(wpactrl* connection, char const*, size_t, void* page, tain*)
{
    return static_cast<NetworkSimpleWirelessPage*>(page)->processScan(connection);
}
