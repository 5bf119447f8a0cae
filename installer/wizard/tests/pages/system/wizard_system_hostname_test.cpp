// The computer name page: the default name, the accepted names and Continue.
#include "only_pages.h"
#include "pages/system/hostname_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Checks the function that derives a default name from the network interfaces, then the page,
// alone and in a wizard with blank neighbours. In the wizard tests the interfaces are put into the
// wizard's answers before it is shown, because the page fills in its default when it is entered.
// Keys are sent one at a time to test the validator, and the Continue button and the "hostname"
// field are read back from the wizard.
class HostnamePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultName_data();
    void defaultName();
    void pageTexts();
    void defaultFilledInFromTheFirstInterface();
    void continueNeedsTwoCharacters();
    void acceptedKeystrokes_data();
    void acceptedKeystrokes();
    void editedNameSurvivesGoingBack();
};

namespace {

// Builds an Ethernet entry with the given address; the address may be empty or too short, as the
// default name must cope with both.
NetworkInterface interface_with(const char* mac)
{
    NetworkInterface interface;
    interface.type = InterfaceType::Ethernet;
    interface.mac = QString::fromLatin1(mac);
    return interface;
}

// Searches the page shown at the moment of the call, so call it again after moving between pages.
QLineEdit* name_edit(QWizard& wizard) { return wizard.currentPage()->findChild<QLineEdit*>(); }

}  // namespace

void HostnamePageTest::initTestCase()
{
    // Datetime gives the back button somewhere to go and PackagesSimple is the page that follows;
    // both are blank.
    keep_only_pages({PageId::Hostname}, {PageId::Datetime, PageId::PackagesSimple});
}

void HostnamePageTest::defaultName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("macs");
    QTest::addColumn<QString>("expected");
    // eth0 wins although wlan0 is listed first, because the name order counts and not the order of
    // insertion. The last three octets 12:34:56 become "123456".
    QTest::newRow("first interface by name")
        << QStringList{"wlan0", "eth0"} << QStringList{"AA:BB:CC:DD:EE:FF", "52:54:00:12:34:56"} << "Tarvel-123456";
    QTest::newRow("letters") << QStringList{"enp1s0"} << QStringList{"00:11:22:A1:B2:C3"} << "Tarvel-A1B2C3";
    // Without three final octets to use, the name falls back to a fixed one; the same goes for an
    // empty or a short address.
    QTest::newRow("no interfaces") << QStringList{} << QStringList{} << "Tarvel-Banana";
    QTest::newRow("unreadable address") << QStringList{"eth0"} << QStringList{""} << "Tarvel-Banana";
    QTest::newRow("short address") << QStringList{"eth0"} << QStringList{"00:11"} << "Tarvel-Banana";
}

void HostnamePageTest::defaultName()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, macs);
    QFETCH(QString, expected);
    InterfaceMap interfaces;
    // Names and addresses are paired by position, so both columns of a row need the same length.
    for (int i = 0; i < names.size(); ++i)
        interfaces[names[i].toStdString()] = interface_with(macs[i].toLatin1().constData());
    QCOMPARE(default_host_name(interfaces), expected);
}

void HostnamePageTest::pageTexts()
{
    HostnamePage page;
    QCOMPARE(page.title(), QStringLiteral("Computer Name"));
    auto* label = page.findChild<QLabel*>();
    QVERIFY(label->wordWrap());
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->text(),
             QStringLiteral("<p>You need to provide a name for your computer.  You may accept the default, or choose "
                            "your own.  If your computer participates in a network, make sure that the name is "
                            "unique.</p><p>Computer names may contain letters, numbers, dashes (-), and underscores "
                            "(_).  For example, <i>Living-Room-PC</i>.</p><p>You may also specify your computer's "
                            "domain name if necessary (not common).  For example, <i>desktop1.my.network</i>.</p>"));
    auto* edit = page.findChild<QLineEdit*>();
    QCOMPARE(edit->placeholderText(), QStringLiteral("Computer Name"));
    QCOMPARE(edit->whatsThis(), QStringLiteral("Enter the name of your computer here."));
    QVERIFY(edit->validator());
}

void HostnamePageTest::defaultFilledInFromTheFirstInterface()
{
    GaldrenWizard wizard;
    // Cleared first, so that interfaces already in the answers cannot decide the name.
    wizard.answers().interfaces.clear();
    wizard.answers().interfaces["eth0"] = interface_with("52:54:00:12:34:56");
    wizard.answers().interfaces["wlan0"] = interface_with("02:00:00:AB:CD:EF");
    // The chosen interface is deliberately another one: the default still comes from eth0, the
    // first by name.
    wizard.answers().chosen_auto_iface = "wlan0";
    // Must come before show(), which starts the wizard at its start page.
    wizard.setStartId(int(PageId::Hostname));
    wizard.show();
    QCOMPARE(name_edit(wizard)->text(), QStringLiteral("Tarvel-123456"));
    QCOMPARE(wizard.field(QStringLiteral("hostname")).toString(), QStringLiteral("Tarvel-123456"));
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(wizard.nextId(), int(PageId::PackagesSimple));
}

void HostnamePageTest::continueNeedsTwoCharacters()
{
    GaldrenWizard wizard;
    wizard.answers().interfaces.clear();
    wizard.setStartId(int(PageId::Hostname));
    wizard.show();
    QLineEdit* edit = name_edit(wizard);
    // With no interfaces the fallback name appears, which is long enough for Continue.
    QCOMPARE(edit->text(), QStringLiteral("Tarvel-Banana"));
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!next->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("a"));
    // One character is not enough, two are, and going back to one disables the button again.
    QVERIFY(!next->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("b"));
    QVERIFY(next->isEnabled());
    QCOMPARE(wizard.field(QStringLiteral("hostname")).toString(), QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!next->isEnabled());
}

void HostnamePageTest::acceptedKeystrokes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The validator refuses the digit itself; the letters typed after it still arrive.
    QTest::newRow("leading digit refused") << "1host"
                                           << "host";
    QTest::newRow("leading dash refused") << "-host"
                                          << "host";
    QTest::newRow("space refused") << "my host"
                                   << "myhost";
    QTest::newRow("dotted words") << "desktop1.my.network"
                                  << "desktop1.my.network";
    // A dash or a dot may stand at the end, so a name can be typed through to its next part, yet
    // the text also counts as complete there.
    QTest::newRow("trailing dash") << "Living-Room-PC-"
                                   << "Living-Room-PC-";
    QTest::newRow("trailing dot") << "host."
                                  << "host.";
    QTest::newRow("underscore") << "my_host"
                                << "my_host";
    QTest::newRow("other characters refused") << "ho/st:#"
                                              << "host";
}

void HostnamePageTest::acceptedKeystrokes()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    HostnamePage page;
    auto* edit = page.findChild<QLineEdit*>();
    // Typed rather than set, because setText does not apply the validator. In "ho/st:#" three keys
    // are refused one by one and "host" remains.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QVERIFY(edit->hasAcceptableInput());
}

void HostnamePageTest::editedNameSurvivesGoingBack()
{
    GaldrenWizard wizard;
    wizard.answers().interfaces.clear();
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::Datetime));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Hostname));
    QLineEdit* edit = name_edit(wizard);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("kitchen"));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesSimple));
    // The first step back returns to this page and the second leaves it backwards, so QWizard
    // cleans it up and then initializes it again on next(). That is where the default could
    // replace the edited name.
    wizard.back();
    wizard.back();
    wizard.next();
    QCOMPARE(name_edit(wizard)->text(), QStringLiteral("kitchen"));
}

QTEST_MAIN(HostnamePageTest)
#include "wizard_system_hostname_test.moc"
