// Associating with the chosen network and waiting for the daemon's verdict.
#include "wireless_page.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QWizard>
#include <galdren_common/keyboard_return.h>

namespace {

constexpr char connected_event[] = "CTRL-EVENT-CONNECTED";
constexpr char assoc_reject_event[] = "CTRL-EVENT-ASSOC-REJECT";
constexpr char auth_reject_event[] = "CTRL-EVENT-AUTH-REJECT";

// wpa_supplicant puts a level prefix such as "<3>" before each event.
constexpr int level_prefix_length = 3;

// The quotes are part of the value: wpa_supplicant reads a quoted name or passphrase as literal
// text and an unquoted one as hex digits. The result is never null; even empty text becomes two
// quote marks.
QByteArray quoted(const QString& text) { return '"' + text.toUtf8() + '"'; }

}  // namespace

// Sends the request and returns without knowing the outcome; associationEvent() receives the
// verdict later. With no network selected nothing is started.
void NetworkSimpleWirelessPage::startAssociation()
{
    const QList<QListWidgetItem*> selected = network_list->selectedItems();
    if (selected.isEmpty())
        return;

    if (progress_dialog)
        progress_dialog->deleteLater();
    progress_dialog = new QProgressDialog(this);
    progress_dialog->setCancelButton(nullptr);
    auto* bar = new QProgressBar(progress_dialog);
    bar->setRange(0, 0);
    bar->setFixedSize(150, 24);
    progress_dialog->setBar(bar);
    progress_dialog->setRange(0, 0);
    progress_dialog->setLabelText(tr("Connecting..."));
    progress_dialog->setMinimumDuration(1);
    progress_dialog->show();
    // Paints the dialog before the requests below, which hold up the event loop until they return.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);

    releaseNotifier(assoc_notifier);
    // The events are registered before the request goes out, so that a quick verdict is not
    // missed.
    for (const char* event : {assoc_reject_event, auth_reject_event, connected_event})
        wpactrl_filter_add(&control, event);
    assoc_notifier = new QSocketNotifier(control.fds[1], QSocketNotifier::Read, this);
    connect(assoc_notifier, &QSocketNotifier::activated, this, &NetworkSimpleWirelessPage::associationEvent);

    QByteArray passphrase;
    // A hidden field marks a network without a passphrase. The array then stays null, and a null
    // pointer is passed on instead of an empty quoted text.
    if (!passphrase_edit->isHidden())
        passphrase = quoted(passphrase_edit->text());
    QByteArray name = quoted(selected.first()->text());

    tain_now_g();
    // Success only means that the request was taken, so the dialog stays open for the verdict.
    if (wpactrl_associate(&control, name.constData(), passphrase.isNull() ? nullptr : passphrase.constData(), &STAMP)) {
        progress_dialog->setLabelText(tr("Associating..."));
        return;
    }
    progress_dialog->hide();
    const galdren::KeyboardReturn keyboard_return(this);
    QMessageBox::critical(this, tr("Could Not Connect"),
                          tr("An issue occurred connecting to the specified wireless network.  "
                             "Ensure your passphrase is correct and try again."),
                          QMessageBox::Ok);
}

void NetworkSimpleWirelessPage::associationEvent()
{
    if (wpactrl_update(&control) < 0) {
        progress_dialog->setLabelText(tr("Issue communicating with wireless subsystem."));
        finishAssociation(QString());
        return;
    }
    const char* line = wpactrl_msg(&control);
    if (!line)
        return;
    // "<3>CTRL-EVENT-CONNECTED" becomes "CTRL-EVENT-CONNECTED". The text is copied into a QString
    // before the message is acknowledged, as line points into the connection's own storage.
    QString event = QString::fromUtf8(line).mid(level_prefix_length);
    wpactrl_ackmsg(&control);

    if (event.startsWith(QLatin1String(connected_event))) {
        progress_dialog->setRange(0, 1);
        progress_dialog->setValue(1);
        progress_dialog->setLabelText(tr("Connected."));
        // Set before next(), which calls validatePage(): with the flag still false that would
        // start a second association instead of leaving the page.
        associated = true;
        wizard()->next();
        finishAssociation(QString());
        return;
    }
    if (event.startsWith(QLatin1String(assoc_reject_event))) {
        finishAssociation(tr("There was an issue connecting to your wireless network.  You may need to move closer "
                             "to your wireless gateway, or reset your hardware and try again.\n\n"
                             "Technical details: %1")
                              .arg(event));
        return;
    }
    if (event.startsWith(QLatin1String(auth_reject_event))) {
        finishAssociation(tr("There was an issue connecting to your wireless network.  Ensure your passphrase is "
                             "correct and try again.\n\nTechnical details: %1")
                              .arg(event));
    }
}

void NetworkSimpleWirelessPage::finishAssociation(const QString& message)
{
    // Released first because the message box runs its own event loop, in which a live notifier
    // could call associationEvent() again.
    releaseNotifier(assoc_notifier);
    if (associated)
        return;
    progress_dialog->hide();
    const galdren::KeyboardReturn keyboard_return(this);
    QMessageBox::critical(this, tr("Could Not Connect"), message, QMessageBox::Ok);
}

// startScan() calls this before it closes the connection. Without a notifier no association is
// being watched, and the dialog is left alone.
void NetworkSimpleWirelessPage::abandonAssociation()
{
    if (!assoc_notifier)
        return;
    releaseNotifier(assoc_notifier);
    if (progress_dialog)
        progress_dialog->hide();
}
