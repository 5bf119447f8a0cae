// The wireless page in the wizard, against a scripted daemon serving the
// control socket at its fixed place (run in a private mount namespace).
#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"
#include "pages/wireless/wireless_page.h"
#include "wireless_test_support.h"

#include <galdren_common/wizard_page.h>

#include <wpactrl/fake_supplicant.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <memory>

// Runs the wireless page inside the wizard, between two stub pages, against a fake daemon at the
// fixed socket path. A test usually goes through openPage, finishScan and select, then calls
// next() to start an association and plays the daemon's later messages with sendEvent. Requests
// are answered within the call that makes them, so their effects are checked at once; events reach
// the page through its socket notifiers, so their effects are waited for with the QTRY macros. The
// daemon's command log shows what the page sent, in what order and how often.
class WirelessPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scanListsTheNetworks();
    void noDaemonForTheInterface();
    void busyScanStillWaits();
    void refusedScanEndsTheScan();
    void scanTimesOutAtTheNextEvent();
    void silentDaemonTimesOutAtTheDeadline();
    void failedListingKeepsItsStatus();
    void openNetworkConnectsAndMovesOn();
    void passphraseIsSentQuoted();
    void rejectionsShowTheirMessage_data();
    void rejectionsShowTheirMessage();
    void refusedAssociationShowsTheBox();
    void noSelectionStartsNoAssociation();
    void rescanUsesTheInterfaceNowChosen();
    void rescanEndsAWaitingAssociation();

private:
    // The default interface is the one whose socket the daemon serves.
    void openPage(const std::string& iface = "wlan0");
    void finishScan();
    void select(const QString& name);
    int count(const std::string& command) const;

    std::unique_ptr<FakeSupplicant> daemon;
    std::unique_ptr<GaldrenWizard> wizard;
    // Owned by the wizard: init fetches it anew, and it dangles once cleanup has destroyed the
    // wizard.
    NetworkSimpleWirelessPage* page = nullptr;
};

namespace {

// Two separate types, so that a dynamic_cast can tell which stub the wizard has reached.
class InterfacePageStub : public GaldrenWizardPage {};
class DhcpPageStub : public GaldrenWizardPage {};

const char socket_path[] = "/var/run/wpa_supplicant/wlan0";

// One open, one passphrase and one enterprise network, already ordered by falling level, so row 0
// is the open one at -45. The quotes inside the second name are there to test how names are sent.
const std::string results = "bssid / frequency / signal level / flags / ssid\n"
                            "00:11:22:33:44:01\t2412\t-45\t[ESS]\tOpen Cafe\n"
                            "00:11:22:33:44:02\t2437\t-60\t[WPA2-PSK-CCMP][ESS]\tHome \"Net\"\n"
                            "00:11:22:33:44:03\t5180\t-75\t[WPA2-EAP-CCMP][ESS]\tOffice\n";

// Copies of what a message box showed, since the box is gone by the time the test compares them.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// Call it before the action that opens the box. The handler runs later from a timer and writes
// through the pointer, so the caller's ShownBox must live until the box has closed.
void closeNextBox(ShownBox* shown)
{
    on_next_modal([shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->icon = box->icon();
        shown->parent = box->parentWidget();
        QVERIFY(box->button(QMessageBox::Ok));
        // Comes last: the click closes the box and lets the code that opened it go on.
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

void WirelessPageTest::initTestCase()
{
    // Pages enter the registry by themselves, so the others are taken out first. The wizard then
    // holds only the two stubs and the wireless page, and starts at the lowest id, the interface
    // page.
    for (int id = first_page_id; id <= last_page_id; ++id) {
        if (PageId(id) != PageId::NetworkWifi)
            galdren::unregister_page(PageId(id));
    }
    // Nothing in this test registers the wireless page, so this confirms that it did so itself.
    QVERIFY(galdren::has_page_factory(PageId::NetworkWifi));
    galdren::register_page(PageId::NetworkIface, []() -> QWizardPage* { return new InterfacePageStub; });
    galdren::register_page(PageId::NetworkDhcp, []() -> QWizardPage* { return new DhcpPageStub; });
}

void WirelessPageTest::init()
{
    daemon = std::make_unique<FakeSupplicant>(socket_path);
    // The page fetches results only after a scan event, so a test may still replace this reply
    // before it calls finishScan.
    daemon->setReply("SCAN_RESULTS", results);
    wizard = std::make_unique<GaldrenWizard>();
    page = dynamic_cast<NetworkSimpleWirelessPage*>(wizard->page(int(PageId::NetworkWifi)));
    QVERIFY(page);
}

void WirelessPageTest::cleanup()
{
    // The wizard goes first and takes the page with it while the daemon it talks to still exists.
    wizard.reset();
    daemon.reset();
}

// The interface has to be in the answers before next() enters the wireless page, which reads it
// there. The scan request is made inside next(), so a test can check its outcome straight after
// this call. A failed check ends only this helper: the test is marked as failed but runs on.
void WirelessPageTest::openPage(const std::string& iface)
{
    wizard->answers().chosen_auto_iface = iface;
    wizard->show();
    QCOMPARE(wizard->currentId(), int(PageId::NetworkIface));
    wizard->next();
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
}

// Needs a scan in progress. The notifier disappears when the page stops listening for the scan,
// and by then the results have been dealt with, so callers check the list without waiting.
void WirelessPageTest::finishScan()
{
    QVERIFY(page->scan_notifier);
    // The number in angle brackets is the message priority that wpa_supplicant puts before an
    // event's text.
    QVERIFY(daemon->sendEvent("<3>CTRL-EVENT-SCAN-RESULTS "));
    QTRY_VERIFY(!page->scan_notifier);
}

// Selecting through the list runs the page's own handling of a new entry, such as clearing the
// passphrase.
void WirelessPageTest::select(const QString& name)
{
    QList<QListWidgetItem*> found = page->network_list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    page->network_list->setCurrentItem(found.first());
}

// Compares whole command lines, arguments included: "ADD_NETWORK" matches only a command without
// arguments.
int WirelessPageTest::count(const std::string& command) const
{
    auto all = daemon->commands();
    return int(std::count(all.begin(), all.end(), command));
}

void WirelessPageTest::scanListsTheNetworks()
{
    openPage();
    QCOMPARE(page->status_label->text(), QStringLiteral("Scanning for networks..."));
    QVERIFY(!page->rescan_button->isEnabled());
    finishScan();
    QCOMPARE(page->status_label->text(), QStringLiteral("Select your wireless network."));
    QVERIFY(page->rescan_button->isEnabled());
    // ATTACH comes before SCAN, since the daemon reports events only to attached clients and a
    // quick scan could otherwise finish unheard.
    QCOMPARE(daemon->commands(), (std::vector<std::string>{"ATTACH", "SCAN", "SCAN_RESULTS"}));
    QCOMPARE(page->network_list->count(), 3);
    QCOMPARE(page->network_list->item(0)->text(), QStringLiteral("Open Cafe"));
    QCOMPARE(page->nextId(), int(PageId::NetworkDhcp));
}

// No socket exists for wlan5, so connecting fails with ENOENT. Unlike after a refused scan, the
// rescan button stays disabled, and the daemon on wlan0 hears nothing.
void WirelessPageTest::noDaemonForTheInterface()
{
    openPage("wlan5");
    QCOMPARE(page->status_label->text(),
             QStringLiteral("Couldn't communicate with wireless system (Code %1)").arg(ENOENT));
    QVERIFY(!page->rescan_button->isEnabled());
    QVERIFY(!page->scan_notifier);
    QVERIFY(daemon->commands().empty());
}

// FAIL-BUSY means that a scan is already running. Its results event serves just as well, so the
// page goes on waiting instead of reporting an error.
void WirelessPageTest::busyScanStillWaits()
{
    daemon->setReply("SCAN", "FAIL-BUSY\n");
    openPage();
    QCOMPARE(page->status_label->text(), QStringLiteral("Scanning for networks..."));
    QVERIFY(!page->rescan_button->isEnabled());
    finishScan();
    QCOMPARE(page->status_label->text(), QStringLiteral("Select your wireless network."));
    QCOMPARE(page->network_list->count(), 3);
}

// A plain FAIL, unlike FAIL-BUSY, ends the scan and frees the rescan button. The second half lets
// the daemon accept the command and checks that the button starts a scan that completes.
void WirelessPageTest::refusedScanEndsTheScan()
{
    daemon->setReply("SCAN", "FAIL\n");
    openPage();
    QCOMPARE(page->status_label->text(),
             QStringLiteral("Couldn't scan for wireless networks (Code %1)").arg(WPACTRL_FAIL));
    QVERIFY(page->rescan_button->isEnabled());
    QVERIFY(!page->scan_notifier);

    daemon->setReply("SCAN", "OK\n");
    page->rescan_button->click();
    finishScan();
    QCOMPARE(page->status_label->text(), QStringLiteral("Select your wireless network."));
}

void WirelessPageTest::scanTimesOutAtTheNextEvent()
{
    openPage();
    // Moves the deadline to the current stamp, so that it has passed by the next event and the
    // test need not sit through the real limit.
    page->scan_exchange.deadline = STAMP;
    // Not the event the page waits for; it only wakes the page, which then finds the deadline
    // passed.
    QVERIFY(daemon->sendEvent("<3>CTRL-EVENT-BSS-ADDED 0 00:11:22:33:44:01"));
    QTRY_COMPARE(page->status_label->text(), QStringLiteral("Network scan timed out."));
    QVERIFY(page->rescan_button->isEnabled());
    QVERIFY(!page->scan_notifier);
    QCOMPARE(page->network_list->count(), 0);
}

// Runs in real time with no event at all, so the page has to notice the deadline by itself. It
// must still be scanning after 13 seconds and have given up within 5 more, which puts the limit
// between 13 and 18 seconds.
void WirelessPageTest::silentDaemonTimesOutAtTheDeadline()
{
    openPage();
    QTest::qWait(13000);
    QCOMPARE(page->status_label->text(), QStringLiteral("Scanning for networks..."));
    QTRY_COMPARE_WITH_TIMEOUT(page->status_label->text(), QStringLiteral("Network scan timed out."), 5000);
    QVERIFY(page->rescan_button->isEnabled());
    QVERIFY(!page->scan_notifier);
}

// A finished scan normally ends with "Select your wireless network."; here the listing error must
// not be overwritten by it.
void WirelessPageTest::failedListingKeepsItsStatus()
{
    daemon->setReply("SCAN_RESULTS", "bssid\ngarbage\n");
    openPage();
    finishScan();
    QCOMPARE(page->status_label->text(), QStringLiteral("Network listing failed (Code %1)").arg(EPROTO));
    QVERIFY(page->rescan_button->isEnabled());
    QCOMPARE(page->network_list->count(), 0);
}

void WirelessPageTest::openNetworkConnectsAndMovesOn()
{
    openPage();
    finishScan();
    select(QStringLiteral("Open Cafe"));
    QVERIFY(page->isComplete());
    // The page holds the wizard back while it associates: next() returns with the same page
    // current and the progress dialog open.
    wizard->next();
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
    QVERIFY(page->progress_dialog);
    QCOMPARE(page->progress_dialog->labelText(), QStringLiteral("Associating..."));
    QVERIFY(page->assoc_notifier);
    QCOMPARE(count("SET_NETWORK 0 ssid \"Open Cafe\""), 1);
    QCOMPARE(count("SET_NETWORK 0 key_mgmt NONE"), 1);
    QCOMPARE(count("SELECT_NETWORK 0"), 1);

    // Unrelated events leave the page waiting.
    QVERIFY(daemon->sendEvent("<3>CTRL-EVENT-SCAN-RESULTS "));
    QVERIFY(daemon->sendEvent("<3>CTRL-EVENT-SSID-TEMP-DISABLED id=0"));
    // That nothing happens cannot be waited for with QTRY, so the event loop is given a fixed time
    // to deliver both events.
    QTest::qWait(100);
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
    QVERIFY(!page->associated);

    QVERIFY(daemon->sendEvent("<3>CTRL-EVENT-CONNECTED - Connection to 00:11:22:33:44:01 completed [id=0 id_str=]"));
    QTRY_COMPARE(wizard->currentId(), int(PageId::NetworkDhcp));
    QVERIFY(page->associated);
    QVERIFY(!page->assoc_notifier);
    QCOMPARE(page->progress_dialog->labelText(), QStringLiteral("Connected."));
    QVERIFY(dynamic_cast<DhcpPageStub*>(wizard->currentPage()));

    // Back and forward again: no second association, and the DHCP page
    // replaced on the way is left alive, so its run is not cut short.
    QPointer<QWizardPage> earlier_dhcp_page = wizard->currentPage();
    wizard->back();
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
    // This network needs a passphrase and none is typed. next() still moves on, because
    // QWizard::next() asks validatePage() and not isComplete(), and the page is already
    // associated.
    select(QStringLiteral("Home \"Net\""));
    wizard->next();
    QCOMPARE(wizard->currentId(), int(PageId::NetworkDhcp));
    QCOMPARE(count("ADD_NETWORK"), 1);
    QVERIFY(wizard->currentPage() != earlier_dhcp_page);
    // Carries out pending deleteLater() calls at once; without this the old page could look alive
    // only because its deletion was still queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(earlier_dhcp_page);
}

// Name and passphrase are each wrapped in quotes, and quotes inside them go out as they stand:
// Home "Net" is sent as "Home "Net"". For a secured network key_mgmt is not set to NONE.
void WirelessPageTest::passphraseIsSentQuoted()
{
    openPage();
    finishScan();
    select(QStringLiteral("Home \"Net\""));
    QVERIFY(!page->isComplete());
    QTest::keyClicks(page->passphrase_edit, "pass phrase");
    QVERIFY(page->isComplete());
    wizard->next();
    QCOMPARE(count("SET_NETWORK 0 ssid \"Home \"Net\"\""), 1);
    QCOMPARE(count("SET_NETWORK 0 psk \"pass phrase\""), 1);
    QCOMPARE(count("SET_NETWORK 0 key_mgmt NONE"), 0);
}

// The two events call for different advice: a refused association suggests moving closer, a
// refused authentication checking the passphrase. The event column has no priority prefix, because
// the message repeats the event without it; the prefix is added on sending.
void WirelessPageTest::rejectionsShowTheirMessage_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    const QString assoc = "CTRL-EVENT-ASSOC-REJECT bssid=00:11:22:33:44:02 status_code=17";
    const QString auth = "CTRL-EVENT-AUTH-REJECT 00:11:22:33:44:02 auth_type=0 status_code=15";
    QTest::newRow("assoc") << assoc
                           << "There was an issue connecting to your wireless network.  You may need to move closer to "
                              "your wireless gateway, or reset your hardware and try again.\n\nTechnical details: " +
                                  assoc;
    QTest::newRow("auth") << auth
                          << "There was an issue connecting to your wireless network.  Ensure your passphrase is "
                             "correct and try again.\n\nTechnical details: " +
                                 auth;
}

void WirelessPageTest::rejectionsShowTheirMessage()
{
    QFETCH(QString, event);
    QFETCH(QString, message);
    openPage();
    finishScan();
    select(QStringLiteral("Home \"Net\""));
    QTest::keyClicks(page->passphrase_edit, "wrong");
    wizard->next();
    QVERIFY(page->assoc_notifier);

    ShownBox shown;
    closeNextBox(&shown);
    QVERIFY(daemon->sendEvent(("<3>" + event).toStdString()));
    // Only the title needs waiting for: the handler fills in all four fields in one go, without
    // returning to the event loop in between.
    QTRY_COMPARE(shown.title, QStringLiteral("Could Not Connect"));
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.parent, page);
    QTRY_VERIFY(!page->assoc_notifier);
    QVERIFY(!page->associated);
    QVERIFY(page->progress_dialog->isHidden());
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));

    // The user may choose again: a new attempt.
    wizard->next();
    // The second try adds a network again instead of using the rejected one.
    QCOMPARE(count("ADD_NETWORK"), 2);
}

// The refusal is the direct answer to a command, so the box opens and closes inside next() and its
// contents can be compared without waiting.
void WirelessPageTest::refusedAssociationShowsTheBox()
{
    daemon->setReply("SELECT_NETWORK", "FAIL\n");
    openPage();
    finishScan();
    select(QStringLiteral("Open Cafe"));
    ShownBox shown;
    closeNextBox(&shown);
    wizard->next();
    QCOMPARE(shown.title, QStringLiteral("Could Not Connect"));
    QCOMPARE(shown.text, QStringLiteral("An issue occurred connecting to the specified wireless network.  "
                                        "Ensure your passphrase is correct and try again."));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QVERIFY(page->progress_dialog->isHidden());
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
    QVERIFY(!page->associated);
}

void WirelessPageTest::noSelectionStartsNoAssociation()
{
    openPage();
    finishScan();
    // Called directly with no current entry; it must return before opening a dialog or sending a
    // command.
    page->startAssociation();
    QVERIFY(!page->progress_dialog);
    QVERIFY(!page->assoc_notifier);
    QCOMPARE(count("ADD_NETWORK"), 0);
}

// Coming back with another interface chosen keeps the three old entries and contacts nobody. Only
// the rescan button drops the list and connects to the interface now in the answers.
void WirelessPageTest::rescanUsesTheInterfaceNowChosen()
{
    openPage();
    finishScan();
    FakeSupplicant other("/var/run/wpa_supplicant/wlan1");
    other.setReply("SCAN_RESULTS", "bssid / frequency / signal level / flags / ssid\n"
                                   "00:11:22:33:44:09\t2412\t-50\t[ESS]\tElsewhere\n");
    wizard->back();
    wizard->answers().chosen_auto_iface = "wlan1";
    wizard->next();
    QCOMPARE(page->network_list->count(), 3);
    QVERIFY(other.commands().empty());

    page->rescan_button->click();
    QCOMPARE(page->network_list->count(), 0);
    QCOMPARE(other.commands(), (std::vector<std::string>{"ATTACH", "SCAN"}));
    // Sent by hand because finishScan speaks through the wlan0 daemon.
    QVERIFY(other.sendEvent("<3>CTRL-EVENT-SCAN-RESULTS "));
    QTRY_COMPARE(page->status_label->text(), QStringLiteral("Select your wireless network."));
    QCOMPARE(page->network_list->count(), 1);
    QCOMPARE(page->network_list->item(0)->text(), QStringLiteral("Elsewhere"));
}

// Rescanning while an association is pending must drop its notifier and hide its dialog. A
// notifier left over could read the results event and keep the new scan from ending.
void WirelessPageTest::rescanEndsAWaitingAssociation()
{
    openPage();
    finishScan();
    select(QStringLiteral("Open Cafe"));
    wizard->next();
    QVERIFY(page->assoc_notifier);

    page->rescan_button->click();
    QVERIFY(!page->assoc_notifier);
    QVERIFY(page->progress_dialog->isHidden());
    // The new connection's scan completes: no stale watcher takes its events.
    finishScan();
    QCOMPARE(page->status_label->text(), QStringLiteral("Select your wireless network."));
    QCOMPARE(page->network_list->count(), 3);
    QCOMPARE(wizard->currentId(), int(PageId::NetworkWifi));
}

QTEST_MAIN(WirelessPageTest)
#include "wizard_wireless_page_test.moc"
