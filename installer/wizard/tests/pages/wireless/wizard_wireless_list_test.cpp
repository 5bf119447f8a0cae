// The wireless page's network list: scan results into entries, the security
// of the chosen entry, the passphrase field and unlisted networks.
#include "pages/wireless/custom_wifi_dialog.h"
#include "pages/wireless/wireless_page.h"

#include "wireless_test_support.h"

#include <wpactrl/fake_supplicant.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Puts scan replies through the wireless page's list without a wizard around it. QtTest runs init
// and cleanup around each test and each data row, so every run has a new temporary directory, a
// fake daemon on a socket in it, an open wpactrl connection and an unused page. A test then either
// scripts a SCAN_RESULTS reply and hands the connection to processScan, or adds entries by hand in
// the form processScan gives them. After that it selects or clicks and reads the page's widgets
// directly. The dialog tests arm their handler before the click, because the click returns only
// when the dialog has closed.
class WirelessListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void widgetsAndTexts();
    void resultsBecomeEntriesByLevel();
    void signalIconsAtTheThresholds();
    void hiddenNamesAreSkipped();
    void failuresSetTheStatus_data();
    void failuresSetTheStatus();
    void resultsFollowEarlierEntries();
    void securityDecidesThePassphraseField_data();
    void securityDecidesThePassphraseField();
    void changingTheEntryClearsThePassphrase();
    void showHideKeepsTheText();
    void unlistedNetworkGoesOnTop();
    void cancelledUnlistedDialogAddsNothing();

private:
    // Takes result lines without the heading line; calling it again replaces the earlier reply.
    void serveResults(const std::string& lines);
    QStringList names() const;
    QListWidgetItem* addEntry(const QString& name, const QStringList& flags);

    // Holds the daemon's socket, so it has to outlive the daemon.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeSupplicant> daemon;
    std::unique_ptr<NetworkSimpleWirelessPage> page;
    // One object serves all tests in turn: init opens it and cleanup ends it, so no descriptor is
    // carried from one test to the next.
    wpactrl connection = WPACTRL_ZERO;
};

namespace {

// Heading that comes first in a SCAN_RESULTS reply. It never becomes an entry: three lines served
// after it give three rows.
const std::string header = "bssid / frequency / signal level / flags / ssid\n";

}  // namespace

// The tests tell icons apart by QIcon::name(), which is empty when the current theme lacks the
// icon. The theme must therefore be in place before the first page is built.
void WirelessListTest::initTestCase() { wireless_test::install_icon_theme(); }

void WirelessListTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    std::string path = dir->filePath("wlan0").toStdString();
    // Must exist before wpactrl_start, which connects to the socket at this path.
    daemon = std::make_unique<FakeSupplicant>(path);
    // STAMP is the skalibs global time handed to wpactrl_start. It moves only when it is
    // refreshed, so without this call it would still hold the time of an earlier test.
    tain_now_g();
    QVERIFY(wpactrl_start(&connection, path.c_str(), 200, &STAMP));
    // Built with no wizard, so nothing scans by itself and the page's own connection stays closed;
    // the tests pass theirs to processScan.
    page = std::make_unique<NetworkSimpleWirelessPage>();
}

void WirelessListTest::cleanup()
{
    // Taken down in the reverse order of init: the page, the connection, the daemon with its
    // socket, and last the directory the socket lies in.
    page.reset();
    wpactrl_end(&connection);
    daemon.reset();
    dir.reset();
}

void WirelessListTest::serveResults(const std::string& lines) { daemon->setReply("SCAN_RESULTS", header + lines); }

// Keeps row order and repeated names, so one comparison checks sorting and duplicates together.
QStringList WirelessListTest::names() const
{
    QStringList all;
    for (int row = 0; row < page->network_list->count(); ++row)
        all << page->network_list->item(row)->text();
    return all;
}

// Makes an entry laid out like a scanned one: flags without brackets under UserRole, the level
// under UserRole + 1. The list takes ownership, so the returned pointer is good only until the
// list is cleared or destroyed.
QListWidgetItem* WirelessListTest::addEntry(const QString& name, const QStringList& flags)
{
    auto* entry = new QListWidgetItem(name);
    entry->setData(Qt::UserRole, flags);
    entry->setData(Qt::UserRole + 1, -60);
    page->network_list->addItem(entry);
    return entry;
}

void WirelessListTest::widgetsAndTexts()
{
    QCOMPARE(page->title(), QStringLiteral("Select Your Network"));
    QCOMPARE(page->status_label->text(), QStringLiteral("Scanning for networks..."));
    QCOMPARE(page->status_label->alignment(), Qt::AlignCenter);
    QVERIFY(page->status_label->wordWrap());
    QCOMPARE(page->unlisted_button->text(), QStringLiteral("&Unlisted Network..."));
    QCOMPARE(page->rescan_button->text(), QStringLiteral("&Rescan Networks"));
    // The page is never shown here, so isVisible() would be false for any child. isHidden()
    // reports whether the widget itself was hidden.
    QVERIFY(page->passphrase_edit->isHidden());
    QCOMPARE(page->passphrase_edit->echoMode(), QLineEdit::Password);
    QCOMPARE(page->passphrase_edit->minimumWidth(), 255);
    QCOMPARE(page->hint_label->text(), QString());
    QCOMPARE(page->hint_label->buddy(), page->passphrase_edit);
    QList<QAction*> actions = page->passphrase_edit->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions[0]->toolTip(), QStringLiteral("Show the passphrase"));
    // The action's data says what the next trigger does: true means it will reveal the text.
    QCOMPARE(actions[0]->data().toBool(), true);
    // The same id that the wizard test writes as PageId::NetworkDhcp.
    QCOMPARE(page->nextId(), 12);
    QVERIFY(!page->isComplete());
    // -1 marks the page's own control connection as not open.
    QCOMPARE(page->control.fds[0], -1);
    QCOMPARE(page->control.fds[1], -1);
    QVERIFY(!page->associated);
}

// The reply lists -70, -40 and -85, and the rows come out as -40, -70, -85. Two access points
// named Home stay two entries, since they differ in BSSID, and the UTF-8 bytes of the third name
// are decoded.
void WirelessListTest::resultsBecomeEntriesByLevel()
{
    serveResults("00:11:22:33:44:55\t2437\t-70\t[WPA2-PSK-CCMP][ESS]\tHome\n"
                 "0a:bb:cc:dd:ee:0f\t5180\t-40\t[WPA2-PSK-CCMP][ESS]\tHome\n"
                 "00:00:00:00:00:02\t2412\t-85\t\tCaf\xc3\xa9\n");
    QCOMPARE(page->processScan(&connection), 1);
    QCOMPARE(names(), QStringList({"Home", "Home", QString::fromUtf8("Caf\xc3\xa9")}));

    QListWidgetItem* best = page->network_list->item(0);
    QCOMPARE(best->icon().name(), QStringLiteral("network-wireless-signal-excellent"));
    // The BSSID was served in lower case and is shown in upper case.
    QCOMPARE(best->toolTip(), QStringLiteral("Frequency: 5180 MHz\nBSSID: 0A:BB:CC:DD:EE:0F\nRSSI: -40"));
    QCOMPARE(best->data(Qt::UserRole).toStringList(), QStringList({"WPA2-PSK-CCMP", "ESS"}));
    QCOMPARE(best->data(Qt::UserRole + 1).toInt(), -40);
    QCOMPARE(page->network_list->item(1)->icon().name(), QStringLiteral("network-wireless-signal-ok"));
    // An empty flags field gives a list holding one empty string, not an empty list. The "no
    // flags" row further down covers the empty list.
    QCOMPARE(page->network_list->item(2)->data(Qt::UserRole).toStringList(), QStringList({""}));
    // Listing selects nothing, so the page cannot become complete before the user picks an entry.
    QCOMPARE(page->network_list->currentRow(), -1);
    QCOMPARE(daemon->commands().back(), std::string("SCAN_RESULTS"));
}

// Each pair of levels sits on both sides of a limit. From -50 up is excellent, -51 to -67 good,
// -68 to -80 ok, -81 to -90 weak, and -91 none. The reply runs from weakest to strongest, so the
// expected table, which runs the other way, also checks the sorting.
void WirelessListTest::signalIconsAtTheThresholds()
{
    serveResults("00:00:00:00:00:01\t2412\t-91\t[ESS]\tn91\n"
                 "00:00:00:00:00:02\t2412\t-90\t[ESS]\tn90\n"
                 "00:00:00:00:00:03\t2412\t-81\t[ESS]\tn81\n"
                 "00:00:00:00:00:04\t2412\t-80\t[ESS]\tn80\n"
                 "00:00:00:00:00:05\t2412\t-68\t[ESS]\tn68\n"
                 "00:00:00:00:00:06\t2412\t-67\t[ESS]\tn67\n"
                 "00:00:00:00:00:07\t2412\t-51\t[ESS]\tn51\n"
                 "00:00:00:00:00:08\t2412\t-50\t[ESS]\tn50\n");
    QCOMPARE(page->processScan(&connection), 1);
    const std::pair<const char*, const char*> expected[] = {
        {"n50", "excellent"}, {"n51", "good"}, {"n67", "good"}, {"n68", "ok"},
        {"n80", "ok"},        {"n81", "weak"}, {"n90", "weak"}, {"n91", "none"},
    };
    QCOMPARE(page->network_list->count(), 8);
    for (int row = 0; row < 8; ++row) {
        QListWidgetItem* entry = page->network_list->item(row);
        QCOMPARE(entry->text(), QString(expected[row].first));
        QCOMPARE(entry->icon().name(), QStringLiteral("network-wireless-signal-") + expected[row].second);
    }
}

// A name counts as hidden when it is empty or made up only of escaped zero bytes. The third name
// has an escaped zero between letters, so it stays and keeps the escape as plain text. Skipping
// names is no failure: processScan still returns 1.
void WirelessListTest::hiddenNamesAreSkipped()
{
    serveResults("00:00:00:00:00:01\t2412\t-40\t[ESS]\t\\x00\\x00\\x00\n"
                 "00:00:00:00:00:02\t2412\t-41\t[ESS]\t\n"
                 "00:00:00:00:00:03\t2412\t-42\t[ESS]\tab\\x00cd\n");
    QCOMPARE(page->processScan(&connection), 1);
    QCOMPARE(names(), QStringList({"ab\\x00cd"}));
}

// The rows fail at different stages: waiting for the reply, fitting it into WPACTRL_REPLY_MAX
// bytes, and parsing it. The codes are built from the errno constants, so the expected text
// follows the platform's numbers.
void WirelessListTest::failuresSetTheStatus_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("status");
    QTest::newRow("no answer") << QByteArray() << QStringLiteral("Scan failed (Code %1)").arg(ETIMEDOUT);
    QTest::newRow("too long") << QByteArray(WPACTRL_REPLY_MAX + 10, 'x')
                              << QStringLiteral("Scan failed: Out of memory");
    // The first line passes as the heading; the second one, which has no result fields, causes
    // EPROTO.
    QTest::newRow("malformed") << QByteArray("bssid\nnot a result line\n")
                               << QStringLiteral("Network listing failed (Code %1)").arg(EPROTO);
}

void WirelessListTest::failuresSetTheStatus()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, status);
    daemon->setReply("SCAN_RESULTS", reply.toStdString());
    // Skalibs deadlines are reckoned from STAMP, and the first row waits for one to pass, so the
    // stamp is refreshed first.
    tain_now_g();
    QCOMPARE(page->processScan(&connection), 0);
    QCOMPARE(page->status_label->text(), status);
    QCOMPARE(page->network_list->count(), 0);
}

// The entry already present has level -60, between the served -80 and -30. Sorting the whole list
// would put it in the middle; it stays first because only the new results are sorted and then
// appended.
void WirelessListTest::resultsFollowEarlierEntries()
{
    addEntry(QStringLiteral("Unlisted"), {"WEP"});
    serveResults("00:00:00:00:00:01\t2412\t-80\t[ESS]\tweaker\n"
                 "00:00:00:00:00:02\t2412\t-30\t[ESS]\tstronger\n");
    QCOMPARE(page->processScan(&connection), 1);
    QCOMPARE(names(), QStringList({"Unlisted", "stronger", "weaker"}));
}

// Each row gives the entry's flags and the state expected of the field. Enterprise networks show
// the field but disable it, and the placeholder then carries the explanation.
void WirelessListTest::securityDecidesThePassphraseField_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("hint");
    const QString enterprise = "WPA Enterprise networks are not supported in this release of Galdren.";
    QTest::newRow("wpa2 psk") << QStringList{"WPA2-PSK-CCMP", "ESS"} << true << true << "WPA Passphrase"
                              << "Enter network password:";
    QTest::newRow("wpa psk") << QStringList{"WPA-PSK-TKIP"} << true << true << "WPA Passphrase"
                             << "Enter network password:";
    QTest::newRow("wep") << QStringList{"WEP"} << true << true << "WEP Passphrase"
                         << "Enter network password:";
    QTest::newRow("wpa2 eap") << QStringList{"WPA2-EAP-CCMP", "ESS"} << true << false << enterprise
                              << "Enter network credentials:";
    QTest::newRow("wpa eap") << QStringList{"WPA-EAP"} << true << false << enterprise << "Enter network credentials:";
    // ESS says nothing about security and is passed over. WEP comes next and settles the matter,
    // so the later EAP flag is not considered.
    QTest::newRow("first flag decides") << QStringList{"ESS", "WEP", "WPA2-EAP-CCMP"} << true << true
                                        << "WEP Passphrase"
                                        << "Enter network password:";
    // The "enabled" value of the two rows with a hidden field is not checked, because the test
    // returns before reaching it.
    QTest::newRow("open") << QStringList{"ESS"} << false << true << ""
                          << "";
    QTest::newRow("no flags") << QStringList{} << false << true << ""
                              << "";
}

void WirelessListTest::securityDecidesThePassphraseField()
{
    QFETCH(QStringList, flags);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, placeholder);
    QFETCH(QString, hint);

    QSignalSpy completeness(page.get(), &QWizardPage::completeChanged);
    page->network_list->setCurrentItem(addEntry(QStringLiteral("Net"), flags));
    QVERIFY(completeness.count() >= 1);
    QCOMPARE(!page->passphrase_edit->isHidden(), shown);
    QCOMPARE(page->hint_label->text(), hint);
    // With no passphrase to ask for, choosing the entry is enough to complete the page.
    if (!shown) {
        QVERIFY(page->isComplete());
        return;
    }
    QCOMPARE(page->passphrase_edit->isEnabled(), enabled);
    QCOMPARE(page->passphrase_edit->placeholderText(), placeholder);
    QVERIFY(!page->isComplete());
    // A disabled field takes no typing, so an enterprise entry leaves the page incomplete for
    // good.
    if (!enabled)
        return;
    // Selecting the entry has already emitted the signal, so typing is judged by the increase and
    // not by the total.
    int before = completeness.count();
    QTest::keyClicks(page->passphrase_edit, "secret");
    QVERIFY(completeness.count() > before);
    QVERIFY(page->isComplete());
}

// A passphrase belongs to the entry it was typed for. It is dropped on the move to the open entry
// and does not come back with the secured one.
void WirelessListTest::changingTheEntryClearsThePassphrase()
{
    QListWidgetItem* secured = addEntry(QStringLiteral("Secured"), {"WPA2-PSK-CCMP"});
    QListWidgetItem* open = addEntry(QStringLiteral("Open"), {"ESS"});
    page->network_list->setCurrentItem(secured);
    page->passphrase_edit->setText(QStringLiteral("typed"));
    page->network_list->setCurrentItem(open);
    QVERIFY(page->passphrase_edit->isHidden());
    QCOMPARE(page->passphrase_edit->text(), QString());
    page->network_list->setCurrentItem(secured);
    QCOMPARE(page->passphrase_edit->text(), QString());
    QVERIFY(!page->isComplete());
    // Clearing the list leaves no current entry. The field hides as it does for an open network,
    // but the page is incomplete, since nothing is chosen.
    page->network_list->clear();
    QVERIFY(page->passphrase_edit->isHidden());
    QVERIFY(!page->isComplete());
}

// Two triggers bring the field back to its first state. The echo mode, data, tool tip and icon
// must change together, while the text stays the same.
void WirelessListTest::showHideKeepsTheText()
{
    page->passphrase_edit->setText(QStringLiteral("s3cret"));
    QAction* action = page->passphrase_edit->actions().first();
    action->trigger();
    QCOMPARE(page->passphrase_edit->echoMode(), QLineEdit::Normal);
    QCOMPARE(action->data().toBool(), false);
    QCOMPARE(action->toolTip(), QStringLiteral("Hide the passphrase"));
    QCOMPARE(action->icon().name(), QStringLiteral("hint"));
    action->trigger();
    QCOMPARE(page->passphrase_edit->echoMode(), QLineEdit::Password);
    QCOMPARE(action->data().toBool(), true);
    QCOMPARE(action->toolTip(), QStringLiteral("Show the passphrase"));
    QCOMPARE(action->icon().name(), QStringLiteral("visibility"));
    QCOMPARE(page->passphrase_edit->text(), QStringLiteral("s3cret"));
}

void WirelessListTest::unlistedNetworkGoesOnTop()
{
    addEntry(QStringLiteral("Scanned"), {"ESS"});
    on_next_modal([](QWidget* modal) {
        auto* dialog = qobject_cast<CustomWiFiDialog*>(modal);
        QVERIFY(dialog);
        QVERIFY(!dialog->parent());
        QTest::keyClicks(dialog->name_edit, "Hidden net");
        dialog->wpa_radio->click();
        dialog->confirm_button->click();
    });
    page->unlisted_button->click();
    QCOMPARE(names(), QStringList({"Hidden net", "Scanned"}));
    QListWidgetItem* entry = page->network_list->item(0);
    QCOMPARE(entry->icon().name(), QStringLiteral("network-wireless-signal-none"));
    QCOMPARE(entry->toolTip(), QStringLiteral("Frequency: Unknown"));
    // The radio button's choice is stored as a flag like those from a scan, so selecting the entry
    // below goes through the same passphrase rules.
    QCOMPARE(entry->data(Qt::UserRole).toStringList(), QStringList{"WPA-PSK"});
    // No scan measured this network, yet the level role is filled, here with 2, and the tool tip
    // gives the frequency as unknown.
    QCOMPARE(entry->data(Qt::UserRole + 1).toInt(), 2);
    QCOMPARE(page->network_list->currentRow(), -1);

    page->network_list->setCurrentItem(entry);
    QCOMPARE(page->passphrase_edit->placeholderText(), QStringLiteral("WPA Passphrase"));
}

// A name and a security type are both set before the dialog is rejected, so only the rejection can
// keep the entry out.
void WirelessListTest::cancelledUnlistedDialogAddsNothing()
{
    on_next_modal([](QWidget* modal) {
        auto* dialog = qobject_cast<CustomWiFiDialog*>(modal);
        QVERIFY(dialog);
        dialog->setNetworkName(QStringLiteral("Never"));
        dialog->none_radio->click();
        dialog->reject();
    });
    page->unlisted_button->click();
    QCOMPARE(page->network_list->count(), 0);
}

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included here for its
// slots to be built.
QTEST_MAIN(WirelessListTest)
#include "wizard_wireless_list_test.moc"
