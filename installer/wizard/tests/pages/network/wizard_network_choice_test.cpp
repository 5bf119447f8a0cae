// The networking choice page and the interface choice page: texts, offered
// choices, the answers they write and where they lead.
#include "network_test_pages.h"
#include "pages/network/net_dhcp_page.h"
#include "pages/network/network_iface_page.h"
#include "pages/network/networking_page.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// The tests share the page registry and the static NetworkingPage::package_store, both set up in
// initTestCase(). A test that points the store elsewhere must put it back, or later tests would
// find Skip disabled.
class NetworkChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void choicePageTexts();
    void noInterfaceOffersOnlySkip_data();
    void noInterfaceOffersOnlySkip();
    void automaticWithOneInterface_data();
    void automaticWithOneInterface();
    void automaticWithSeveralInterfacesAsksWhich();
    void manualAndSkip();
    void skipAfterAutomaticKeepsTheDhcpFlag();
    void everyForwardStepRenewsTheDhcpPage();
    void interfacePageRows();
    void interfacePageChoice();

private:
    // Holds the "packages" directory that stands for a present package store. "absent" is never
    // created in it, so that path stands for a missing one.
    QTemporaryDir scratch;
};

namespace {

// Finds a radio button by the start of its text. The prefix must include the "&" of the mnemonic,
// because text() returns it. Null means that the page has no such button, which
// noInterfaceOffersOnlySkip() checks for.
QRadioButton* radio(QWizardPage* page, const QString& prefix)
{
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
        if (button->text().startsWith(prefix))
            return button;
    }
    return nullptr;
}

// A shown wizard that stands on the networking page with the given interfaces. `page` belongs to
// `wizard` and is valid only as long as it.
struct ChoiceWizard {
    explicit ChoiceWizard(const InterfaceMap& interfaces)
    {
        // Must come before show(), which starts the wizard and initialises its first page.
        wizard.answers().interfaces = interfaces;
        wizard.show();
        QCOMPARE(wizard.currentId(), int(PageId::NetworkStart));
        page = dynamic_cast<NetworkingPage*>(wizard.currentPage());
        QVERIFY(page);
    }

    GaldrenWizard wizard;
    NetworkingPage* page = nullptr;
};

const QString automatic_text =
    QStringLiteral("&Automatic - my computer connects to the Internet directly\nor via a modem/router.");
const QString manual_text =
    QStringLiteral("&Manual - my computer connects to an enterprise network,\nor I use a static IP address.");
const QString skip_text = QStringLiteral("&Skip - I don't want to connect to a network or the Internet.");
const QString skip_forbidden =
    QStringLiteral("Networking cannot be skipped because a network connection is required to install packages.");

}  // namespace

void NetworkChoiceTest::initTestCase()
{
    register_only({PageId::NetworkStart, PageId::NetworkIface, PageId::NetworkDhcp},
                  {PageId::NetworkWifi, PageId::NetworkManual, PageId::Datetime});
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("packages")));
    NetworkingPage::package_store = scratch.filePath(QStringLiteral("packages"));
}

void NetworkChoiceTest::choicePageTexts()
{
    ChoiceWizard w(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    QCOMPARE(w.page->title(), QStringLiteral("Networking Setup"));
    QVERIFY(!w.page->pixmap(QWizard::WatermarkPixmap).isNull());
    QRadioButton* automatic = radio(w.page, QStringLiteral("&Automatic"));
    QRadioButton* manual = radio(w.page, QStringLiteral("&Manual"));
    QRadioButton* skip = radio(w.page, QStringLiteral("&Skip"));
    // Guards the dereferences below, since radio() returns null for a missing button.
    QVERIFY(automatic && manual && skip);
    QCOMPARE(automatic->text(), automatic_text);
    QCOMPARE(manual->text(), manual_text);
    QCOMPARE(skip->text(), skip_text);
    QCOMPARE(automatic->whatsThis(),
             QStringLiteral("This option will configure your network automatically using DHCP."));
    QCOMPARE(manual->whatsThis(), QStringLiteral("This option will prompt you for your network information."));
    QCOMPARE(skip->whatsThis(), QStringLiteral("This option disables networking on this computer.  You can configure "
                                               "your computer's networking after installation."));
    QVERIFY(label_texts(w.page).contains(QStringLiteral(
        "If your computer is directly connected to the Internet via Ethernet or Wi-Fi using a modem or router, choose "
        "Automatic.\n\nIf you need to set a static IP address, or you use a proxy server, choose Manual.\n\nIf you "
        "don't "
        "want to configure networking or you don't want to use this computer on the Internet, choose Skip.")));
    QVERIFY(skip->isEnabled());
    QVERIFY(!label_texts(w.page).contains(skip_forbidden));
    // No button is chosen at first, so the page is incomplete and QWizard keeps Next disabled.
    QVERIFY(!w.page->isComplete());
    QVERIFY(!w.wizard.button(QWizard::NextButton)->isEnabled());

    // Without a local package store Skip is refused, with a warning.
    NetworkingPage::package_store = scratch.filePath(QStringLiteral("absent"));
    ChoiceWizard without(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    // Put back before the checks, because a failing check returns at once and would leave the
    // absent path to later tests. The page has already settled the state of Skip by now.
    NetworkingPage::package_store = scratch.filePath(QStringLiteral("packages"));
    QVERIFY(!radio(without.page, QStringLiteral("&Skip"))->isEnabled());
    QVERIFY(radio(without.page, QStringLiteral("&Automatic"))->isEnabled());
    QVERIFY(label_texts(without.page).contains(skip_forbidden));
}

void NetworkChoiceTest::noInterfaceOffersOnlySkip_data()
{
    QTest::addColumn<bool>("store");
    QTest::newRow("with package store") << true;
    QTest::newRow("without package store") << false;
}

void NetworkChoiceTest::noInterfaceOffersOnlySkip()
{
    QFETCH(bool, store);
    // Restored as soon as the wizard is built, so that no failing check can leave the changed path
    // behind.
    const QString kept = NetworkingPage::package_store;
    if (!store)
        NetworkingPage::package_store = scratch.filePath(QStringLiteral("absent"));
    ChoiceWizard w({});
    NetworkingPage::package_store = kept;

    // Without an interface these two choices are missing altogether, not just disabled.
    QVERIFY(!radio(w.page, QStringLiteral("&Automatic")));
    QVERIFY(!radio(w.page, QStringLiteral("&Manual")));
    QRadioButton* skip = radio(w.page, QStringLiteral("&Skip"));
    QVERIFY(skip->isVisible());
    QVERIFY(label_texts(w.page).contains(QStringLiteral(
        "No supported network interfaces have been detected on your computer.\n\nYou will not be able to connect to a "
        "network nor the Internet.\n\nIf you have a network interface attached to your computer, it may not be "
        "supported by Tarvel Linux.  Please contact our community at https://community.tarvellinux.org/ for help.")));
    QCOMPARE(skip->isEnabled(), store);
    if (!store) {
        // A disabled button ignores the click, so nothing is chosen and the wizard cannot go on.
        QTest::mouseClick(skip, Qt::LeftButton);
        QVERIFY(!w.page->isComplete());
        QVERIFY(!w.wizard.button(QWizard::NextButton)->isEnabled());
        return;
    }
    // Set to true first, so that the false below can only come from the click on Skip.
    w.wizard.answers().network_enabled = true;
    QTest::mouseClick(skip, Qt::LeftButton);
    QVERIFY(!w.wizard.answers().network_enabled);
    QVERIFY(w.wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(w.page->nextId(), int(PageId::Datetime));
}

void NetworkChoiceTest::automaticWithOneInterface_data()
{
    // Both enums travel as int, so neither needs a metatype declaration here.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("next");
    // Only a wireless interface needs the Wi-Fi page first. The other types, Unknown included, go
    // straight to DHCP.
    QTest::newRow("wireless") << int(InterfaceType::Wireless) << int(PageId::NetworkWifi);
    QTest::newRow("ethernet") << int(InterfaceType::Ethernet) << int(PageId::NetworkDhcp);
    QTest::newRow("bond") << int(InterfaceType::Bonded) << int(PageId::NetworkDhcp);
    QTest::newRow("unknown") << int(InterfaceType::Unknown) << int(PageId::NetworkDhcp);
}

void NetworkChoiceTest::automaticWithOneInterface()
{
    QFETCH(int, type);
    QFETCH(int, next);
    ChoiceWizard w(interfaces_of({{"net7", InterfaceType(type)}}));
    QTest::mouseClick(radio(w.page, QStringLiteral("&Automatic")), Qt::LeftButton);
    QVERIFY(w.wizard.answers().network_enabled);
    QVERIFY(w.wizard.answers().network_dhcp);
    QVERIFY(w.wizard.button(QWizard::NextButton)->isEnabled());
    // Emptied to show that nextId() itself records the only interface: asking for the next page
    // also writes this answer.
    w.wizard.answers().chosen_auto_iface.clear();
    QCOMPARE(w.page->nextId(), next);
    QCOMPARE(w.wizard.answers().chosen_auto_iface, std::string("net7"));
}

void NetworkChoiceTest::automaticWithSeveralInterfacesAsksWhich()
{
    ChoiceWizard w(interfaces_of({{"eth0", InterfaceType::Ethernet}, {"wlan0", InterfaceType::Wireless}}));
    QTest::mouseClick(radio(w.page, QStringLiteral("&Automatic")), Qt::LeftButton);
    // A marker value: with two interfaces nextId() must leave the answer alone, as the interface
    // page is where the user picks one.
    w.wizard.answers().chosen_auto_iface = "untouched";
    QCOMPARE(w.page->nextId(), int(PageId::NetworkIface));
    QCOMPARE(w.wizard.answers().chosen_auto_iface, std::string("untouched"));
    w.wizard.next();
    QCOMPARE(w.wizard.currentId(), int(PageId::NetworkIface));
}

void NetworkChoiceTest::manualAndSkip()
{
    ChoiceWizard w(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    QTest::mouseClick(radio(w.page, QStringLiteral("&Manual")), Qt::LeftButton);
    QVERIFY(w.wizard.answers().network_enabled);
    // Manual turns networking on but DHCP off, where Automatic turns both on.
    QVERIFY(!w.wizard.answers().network_dhcp);
    QCOMPARE(w.page->nextId(), int(PageId::NetworkManual));
    w.wizard.next();
    QCOMPARE(w.wizard.currentId(), int(PageId::NetworkManual));
    // Back to the networking page, where the choice is changed from Manual to Skip and must
    // replace the earlier answer.
    w.wizard.back();

    QTest::mouseClick(radio(w.page, QStringLiteral("&Skip")), Qt::LeftButton);
    QVERIFY(!w.wizard.answers().network_enabled);
    QCOMPARE(w.page->nextId(), int(PageId::Datetime));
}

// Skip clears network_enabled but leaves network_dhcp as Automatic set it. So network_dhcp says
// nothing by itself, and code that reads it has to look at network_enabled first.
void NetworkChoiceTest::skipAfterAutomaticKeepsTheDhcpFlag()
{
    ChoiceWizard w(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    QTest::mouseClick(radio(w.page, QStringLiteral("&Automatic")), Qt::LeftButton);
    QTest::mouseClick(radio(w.page, QStringLiteral("&Skip")), Qt::LeftButton);
    QVERIFY(!w.wizard.answers().network_enabled);
    QVERIFY(w.wizard.answers().network_dhcp);
}

void NetworkChoiceTest::everyForwardStepRenewsTheDhcpPage()
{
    ChoiceWizard w(interfaces_of({{"wlan0", InterfaceType::Wireless}}));
    // A QPointer becomes null when its page is deleted, which is how the end of this test can tell
    // that the replaced pages still exist.
    QPointer<QWizardPage> first = w.wizard.page(int(PageId::NetworkDhcp));
    QVERIFY(dynamic_cast<NetDHCPPage*>(first.data()));

    QTest::mouseClick(radio(w.page, QStringLiteral("&Automatic")), Qt::LeftButton);
    w.wizard.next();
    QCOMPARE(w.wizard.currentId(), int(PageId::NetworkWifi));
    // The step led to the Wi-Fi page, yet the page under the DHCP id is already a new one: the
    // renewal belongs to leaving this page, not to entering the DHCP page.
    QPointer<QWizardPage> second = w.wizard.page(int(PageId::NetworkDhcp));
    QVERIFY(dynamic_cast<NetDHCPPage*>(second.data()));
    QVERIFY(second != first);

    // Going back and forward again with the same choice must renew the page once more.
    w.wizard.back();
    w.wizard.next();
    QPointer<QWizardPage> third = w.wizard.page(int(PageId::NetworkDhcp));
    QVERIFY(third != second && third != first);
    // Lets posted events run before the replaced pages are checked for being alive.
    QCoreApplication::processEvents();
    QVERIFY2(first && second, "replaced pages stay alive with whatever they still run");
    // QWizard ignores a page set under an id in use, so the old page has to be removed from the
    // wizard before the new one is added. Exactly one stays under the id.
    QCOMPARE(w.wizard.pageIds().count(int(PageId::NetworkDhcp)), 1);
}

void NetworkChoiceTest::interfacePageRows()
{
    GaldrenWizard wizard;
    wizard.answers().interfaces = interfaces_of({{"bond0", InterfaceType::Bonded},
                                                 {"eth0", InterfaceType::Ethernet},
                                                 {"sit0", InterfaceType::Unknown},
                                                 {"wlan0", InterfaceType::Wireless}});
    // interfaces_of() numbers the addresses in the order given, so sit0 had the one ending in 03.
    // Clearing it covers an interface without an address, whose tooltip must be empty.
    wizard.answers().interfaces["sit0"].mac.clear();
    // Opens the wizard directly on the interface page, without going through the networking page.
    wizard.setStartId(int(PageId::NetworkIface));
    wizard.show();
    auto* page = dynamic_cast<NetworkIfacePage*>(wizard.currentPage());
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Multiple Network Devices Detected"));
    QVERIFY(label_texts(page).contains(QStringLiteral(
        "Your computer has more than one network device.  Select the one you wish to use during installation.")));

    auto* list = page->findChild<QListWidget*>();
    QVERIFY(list);
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->gridSize(), QSize(160, 128));
    QCOMPARE(list->iconSize(), QSize(96, 96));
    QCOMPARE(list->whatsThis(), QStringLiteral("This is a list of network devices available in your computer.  Select "
                                               "the network device you wish to use for installation."));
    QStringList rows;
    QStringList tips;
    for (int i = 0; i < list->count(); ++i) {
        rows << list->item(i)->text();
        tips << list->item(i)->toolTip();
    }
    // A known type is put before the name, as in "Ethernet (eth0)". An Unknown type shows the bare
    // name.
    QCOMPARE(rows, QStringList({"Bond (bond0)", "Ethernet (eth0)", "sit0", "Wi-Fi (wlan0)"}));
    QCOMPARE(tips, QStringList({"02:00:00:00:00:01", "02:00:00:00:00:02", "", "02:00:00:00:00:04"}));
}

void NetworkChoiceTest::interfacePageChoice()
{
    GaldrenWizard wizard;
    wizard.answers().interfaces =
        interfaces_of({{"eth0", InterfaceType::Ethernet}, {"wlan0", InterfaceType::Wireless}});
    wizard.setStartId(int(PageId::NetworkIface));
    wizard.show();
    auto* page = dynamic_cast<NetworkIfacePage*>(wizard.currentPage());
    auto* list = page->findChild<QListWidget*>();
    // A focused list makes its first row current by itself; start from none.
    list->setCurrentRow(-1);
    // Choosing a row writes this answer, so a row that was current for a moment may have left a
    // name here.
    wizard.answers().chosen_auto_iface.clear();
    QVERIFY(!page->isComplete());
    // With no row chosen the page names itself as the next one and writes no interface.
    QCOMPARE(page->nextId(), int(PageId::NetworkIface));
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
    QVERIFY(wizard.answers().chosen_auto_iface.empty());

    list->setCurrentRow(1);
    // Here the answer is written as soon as the row changes, before nextId() is asked.
    QCOMPARE(wizard.answers().chosen_auto_iface, std::string("wlan0"));
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(page->nextId(), int(PageId::NetworkWifi));
    // Kept only to compare addresses: after next() the id must hold another page object, although
    // wlan0 leads to the Wi-Fi page.
    QWizardPage* dhcp = wizard.page(int(PageId::NetworkDhcp));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::NetworkWifi));
    QVERIFY(wizard.page(int(PageId::NetworkDhcp)) != dhcp);

    wizard.back();
    list->setCurrentRow(0);
    QCOMPARE(wizard.answers().chosen_auto_iface, std::string("eth0"));
    QCOMPARE(page->nextId(), int(PageId::NetworkDhcp));
    // Fetched anew, because the step to the Wi-Fi page replaced the earlier one. It is read after
    // nextId(), so the change seen below comes from validatePage() alone.
    dhcp = wizard.page(int(PageId::NetworkDhcp));
    // QWizard calls validatePage() when Next is pressed. Calling it directly shows that the
    // renewal happens there, without moving to the DHCP page.
    QVERIFY(page->validatePage());
    QVERIFY(wizard.page(int(PageId::NetworkDhcp)) != dhcp);
}

QTEST_MAIN(NetworkChoiceTest)
#include "wizard_network_choice_test.moc"
