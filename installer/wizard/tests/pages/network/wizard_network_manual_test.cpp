// The manual network page: its texts, the interface it offers, the answers it
// copies into the wizard and when Continue is allowed.
#include "network_test_pages.h"
#include "pages/network/net_manual_page.h"
#include "pages/network/subnet_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// Drives the manual page with key presses and value changes and compares what it shows with what
// it stores. Most tests build a Form, which opens a wizard for a given set of interfaces and looks
// up the page's widgets by their visible or help texts. The page copies edits into the wizard's
// answers as they happen, so tests hold references to those answers and read them after each
// change. initTestCase() registers the pages first, because a Form can only open a page that the
// wizard knows.
class NetManualTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAndDefaults();
    void oneInterfaceIsNamed();
    void severalInterfacesAreListed();
    void noInterfaceGivesAnEmptyList();
    void completion_data();
    void completion();
    void ipv6FieldsRefuseWhiteSpace();
    void editsReachTheWizard();
    void clearingABoxDisablesItsFamily();
    void laterVisitsKeepTheForm();

private:
    // Defined further down, after the lookup functions its constructor calls.
    struct Form;
};

namespace {

// Finds a field by its exact help text, since the fields share one type. A changed text gives
// null, which the Form constructor reports.
QLineEdit* edit_with_help(QWidget* page, const QString& help)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (edit->whatsThis() == help)
            return edit;
    }
    return nullptr;
}

// The text must include the ampersand that marks the shortcut key, as in "Enable IPv&4".
QCheckBox* box_with_text(QWidget* page, const QString& text)
{
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// Replaces an edit's text the way a user does.
void retype(QLineEdit* edit, const QString& text)
{
    // Real key events make the field emit textEdited(), which setText() does not; the page's
    // copying depends on that difference.
    edit->setFocus();
    edit->selectAll();
    // In a masked field this clears the digits but leaves the dots in place.
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->home(false);
    QTest::keyClicks(edit, text);
}

}  // namespace

// One wizard opened on the manual page, with pointers to the widgets the tests use. Each test
// builds its own, so no input carries over from one test to another.
struct NetManualTest::Form {
    explicit Form(const InterfaceMap& interfaces)
    {
        // Set before show(), because entering the page is what reads the interfaces.
        wizard.answers().interfaces = interfaces;
        wizard.show();
        page = dynamic_cast<NetManualPage*>(wizard.currentPage());
        QVERIFY(page);
        ipv4 = box_with_text(page, QStringLiteral("Enable IPv&4"));
        ipv6 = box_with_text(page, QStringLiteral("Enable IPv&6"));
        ipv4_address = edit_with_help(page, QStringLiteral("The IPv4 address for this computer."));
        ipv4_gateway = edit_with_help(page, QStringLiteral("The default gateway for IPv4 traffic."));
        ipv4_dns = edit_with_help(page, QStringLiteral("The DNS server to use for IPv4 name resolution."));
        ipv6_address = edit_with_help(page, QStringLiteral("The IPv6 address for this computer."));
        ipv6_gateway = edit_with_help(page, QStringLiteral("The default gateway for IPv6 traffic."));
        ipv6_dns = edit_with_help(page, QStringLiteral("The DNS server to use for IPv6 name resolution."));
        subnet = page->findChild<SubnetBox*>();
        // The prefix field is picked by its help text, so another spin box on the page cannot be
        // taken for it.
        for (QSpinBox* box : page->findChildren<QSpinBox*>()) {
            if (box->whatsThis() == QStringLiteral("The subnet prefix for this computer's IPv6 network."))
                prefix = box;
        }
        // Each lookup above may give null; this one check covers them all.
        QVERIFY(ipv4 && ipv6 && ipv4_address && ipv4_gateway && ipv4_dns && ipv6_address && ipv6_gateway && ipv6_dns &&
                subnet && prefix);
    }

    // Reads the button and not the page's isComplete(). The wizard updates the button when the
    // page announces a change, so a missing announcement shows up here.
    bool can_continue() const { return wizard.button(QWizard::NextButton)->isEnabled(); }

    // Owns the page, so the pointers below are good for as long as this member lives.
    GaldrenWizard wizard;
    NetManualPage* page = nullptr;
    QCheckBox* ipv4 = nullptr;
    QCheckBox* ipv6 = nullptr;
    QLineEdit* ipv4_address = nullptr;
    QLineEdit* ipv4_gateway = nullptr;
    QLineEdit* ipv4_dns = nullptr;
    QLineEdit* ipv6_address = nullptr;
    QLineEdit* ipv6_gateway = nullptr;
    QLineEdit* ipv6_dns = nullptr;
    SubnetBox* subnet = nullptr;
    QSpinBox* prefix = nullptr;
};

void NetManualTest::initTestCase() { register_only({PageId::NetworkManual}, {PageId::Datetime}); }

void NetManualTest::textsAndDefaults()
{
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    QCOMPARE(form.page->title(), QStringLiteral("Configure Your Network"));
    QCOMPARE(form.page->nextId(), int(PageId::Datetime));
    const QStringList labels = label_texts(form.page);
    for (const char* text :
         {"Input the details for your network connection.", "IPv4 Address:", "IPv4 Subnet:", "IPv4 Gateway:",
          "IPv4 DNS Server:", "IPv6 Address:", "IPv6 Subnet Prefix:", "IPv6 Gateway:", "IPv6 DNS Server:"})
        QVERIFY2(labels.contains(QLatin1String(text)), text);

    QVERIFY(form.ipv4->isChecked() && form.ipv6->isChecked());
    QCOMPARE(form.ipv4->whatsThis(), QStringLiteral("Enables the IPv4 protocol for network connectivity."));
    QCOMPARE(form.ipv6->whatsThis(), QStringLiteral("Enables the IPv6 protocol for network connectivity."));
    // In the mask, 9 demands a digit and 0 allows one, so each group takes one to three digits.
    // The underscore stands for an empty place on the screen.
    for (QLineEdit* edit : {form.ipv4_address, form.ipv4_gateway, form.ipv4_dns})
        QCOMPARE(edit->inputMask(), QStringLiteral("900.900.900.900;_"));
    for (QLineEdit* edit : {form.ipv6_address, form.ipv6_gateway, form.ipv6_dns})
        QVERIFY(edit->inputMask().isEmpty());
    QCOMPARE(form.ipv4_dns->text(), QStringLiteral("9.9.9.9"));
    QCOMPARE(form.ipv6_dns->text(), QStringLiteral("2620:fe::fe"));
    // text() leaves out the empty places, so an untouched masked field reads as its three dots and
    // not as an empty string.
    QCOMPARE(form.ipv4_address->text(), QStringLiteral("..."));
    QCOMPARE(form.subnet->value(), 24);
    // 24 leading one bits fill three whole bytes, which gives 255.255.255.0.
    QCOMPARE(form.subnet->subnetText(), QStringLiteral("255.255.255.0"));
    QCOMPARE(form.subnet->whatsThis(), QStringLiteral("The subnet prefix/mask for this computer's IPv4 network."));
    QCOMPARE(form.prefix->minimum(), 1);
    QCOMPARE(form.prefix->maximum(), 128);
    QCOMPARE(form.prefix->value(), 64);

    // References to the wizard's own answers, so they would also show later changes. The defaults
    // must be there before anything is typed.
    const NetworkConfig& v4 = form.wizard.answers().ipv4;
    const NetworkConfig& v6 = form.wizard.answers().ipv6;
    QVERIFY(v4.use && v6.use);
    QCOMPARE(v4.mask, QStringLiteral("24"));
    QCOMPARE(v4.dns, QStringLiteral("9.9.9.9"));
    QCOMPARE(v6.mask, QStringLiteral("64"));
    QCOMPARE(v6.dns, QStringLiteral("2620:fe::fe"));
    // The IPv4 address field reads "..." at this point but is stored as empty, so code that uses
    // the answers need not know about the mask.
    QVERIFY(v4.address.isEmpty() && v4.gateway.isEmpty() && v6.address.isEmpty() && v6.gateway.isEmpty());
    QVERIFY(!form.can_continue());
}

void NetManualTest::oneInterfaceIsNamed()
{
    Form form(interfaces_of({{"enp1s0", InterfaceType::Ethernet}}));
    QVERIFY(label_texts(form.page).contains(QStringLiteral("Configuring interface enp1s0 (02:00:00:00:00:01)")));
    // With a single interface there is nothing to choose, so the page names it in a label and
    // stores it at once.
    QVERIFY(!form.page->findChild<QComboBox*>());
    QCOMPARE(form.wizard.answers().chosen_auto_iface, std::string("enp1s0"));
}

void NetManualTest::severalInterfacesAreListed()
{
    // Given out of order on purpose; the list below is expected in the order of the interface
    // names.
    Form form(interfaces_of({{"wlan0", InterfaceType::Wireless},
                             {"eth1", InterfaceType::Ethernet},
                             {"bond0", InterfaceType::Bonded},
                             {"ip6tnl0", InterfaceType::Unknown}}));
    QVERIFY(label_texts(form.page).contains(QStringLiteral("Use interface: ")));
    auto* list = form.page->findChild<QComboBox*>();
    QVERIFY(list);
    QCOMPARE(list->whatsThis(),
             QStringLiteral("The network interface to use for this computer's primary network connection.  You may "
                            "configure additional interfaces after installation."));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // A known type is put in front of the name, while an interface of unknown type appears under
    // its bare name.
    QCOMPARE(entries, QStringList({"Bond (bond0)", "Ethernet (eth1)", "ip6tnl0", "Wi-Fi (wlan0)"}));
    QCOMPARE(list->currentIndex(), 0);
    // The first entry counts as chosen before the user touches the list.
    QCOMPARE(form.wizard.answers().chosen_auto_iface, std::string("bond0"));

    // Index 3 is "Wi-Fi (wlan0)", but the answer receives only the name wlan0.
    list->setCurrentIndex(3);
    QCOMPARE(form.wizard.answers().chosen_auto_iface, std::string("wlan0"));
    list->setCurrentIndex(1);
    QCOMPARE(form.wizard.answers().chosen_auto_iface, std::string("eth1"));
}

void NetManualTest::noInterfaceGivesAnEmptyList()
{
    GaldrenWizard wizard;
    wizard.answers().interfaces.clear();
    // A marker value: if the page wrote any choice for an empty list, even an empty one, it would
    // be lost.
    wizard.answers().chosen_auto_iface = "kept";
    wizard.show();
    auto* list = wizard.currentPage()->findChild<QComboBox*>();
    QVERIFY(list);
    QCOMPARE(list->count(), 0);
    QCOMPARE(wizard.answers().chosen_auto_iface, std::string("kept"));
}

void NetManualTest::completion_data()
{
    QTest::addColumn<bool>("use4");
    QTest::addColumn<QString>("address4");
    QTest::addColumn<bool>("use6");
    QTest::addColumn<QString>("address6");
    QTest::addColumn<bool>("complete");
    QTest::newRow("both untouched") << true << "" << true << "" << false;
    QTest::newRow("both filled") << true << "192.168.1.20" << true << "fd00::20" << true;
    QTest::newRow("both, IPv6 missing") << true << "192.168.1.20" << true << "" << false;
    // Both addresses are filled in, yet with both families switched off the page is not complete.
    QTest::newRow("both cleared") << false << "192.168.1.20" << false << "fd00::20" << false;
    QTest::newRow("IPv4 only") << true << "10.0.0.5" << false << "" << true;
    // The last group lacks the digit that its 9 in the mask demands, so the address does not count
    // as filled in.
    QTest::newRow("IPv4 last group empty") << true << "10.0.0." << false << "" << false;
    // The mask limits the number of digits and not their value, so three digits are enough for
    // completion.
    QTest::newRow("IPv4 group above 255") << true << "300.1.1.1" << false << "" << true;
    // For IPv6 any text that is not empty completes the page.
    QTest::newRow("IPv6 one letter") << false << "" << true << "x" << true;
    QTest::newRow("IPv6 empty") << false << "" << true << "" << false;
}

void NetManualTest::completion()
{
    QFETCH(bool, use4);
    QFETCH(QString, address4);
    QFETCH(bool, use6);
    QFETCH(QString, address6);
    QFETCH(bool, complete);
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    // An empty value leaves the field untouched, which keeps the first row a test of the fresh
    // page.
    if (!address4.isEmpty())
        retype(form.ipv4_address, address4);
    if (!address6.isEmpty())
        retype(form.ipv6_address, address6);
    // The boxes are set after typing, because clearing one disables its fields and a disabled
    // field takes no keys.
    form.ipv4->setChecked(use4);
    form.ipv6->setChecked(use6);
    QCOMPARE(form.page->isComplete(), complete);
    QCOMPARE(form.can_continue(), complete);
}

void NetManualTest::ipv6FieldsRefuseWhiteSpace()
{
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    const NetworkConfig& v6 = form.wizard.answers().ipv6;
    for (QLineEdit* edit : {form.ipv6_address, form.ipv6_gateway, form.ipv6_dns}) {
        // Typed characters are judged one at a time: the space and the tab are dropped and the
        // rest stays, which leaves "fd00::20".
        retype(edit, QStringLiteral("fd00:: 20\t"));
        QCOMPARE(edit->text(), QStringLiteral("fd00::20"));
        edit->selectAll();
        // Inserted text is judged as a whole. One character that is not allowed refuses all of it,
        // even the valid "fe80::5", and the selected old text remains.
        edit->insert(QStringLiteral("fe80::5 ;$(id)"));  // a paste
        QCOMPARE(edit->text(), QStringLiteral("fd00::20"));
    }
    // The refused text must not have reached the answers either.
    QCOMPARE(v6.address, QStringLiteral("fd00::20"));
    QCOMPARE(v6.gateway, QStringLiteral("fd00::20"));
    QCOMPARE(v6.dns, QStringLiteral("fd00::20"));
}

void NetManualTest::editsReachTheWizard()
{
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    retype(form.ipv4_address, QStringLiteral("192.168.1.20"));
    retype(form.ipv4_gateway, QStringLiteral("192.168.1.1"));
    retype(form.ipv4_dns, QStringLiteral("192.168.1.2"));
    retype(form.ipv6_address, QStringLiteral("fd00::20"));
    retype(form.ipv6_gateway, QStringLiteral("fd00::1"));
    retype(form.ipv6_dns, QStringLiteral("fd00::2"));
    // Unlike the text fields, the number fields are copied even when the program sets them, so
    // setValue() is enough here.
    form.prefix->setValue(48);
    form.subnet->setValue(16);

    const NetworkConfig& v4 = form.wizard.answers().ipv4;
    const NetworkConfig& v6 = form.wizard.answers().ipv6;
    QCOMPARE(v4.address, QStringLiteral("192.168.1.20"));
    QCOMPARE(v4.gateway, QStringLiteral("192.168.1.1"));
    QCOMPARE(v4.dns, QStringLiteral("192.168.1.2"));
    // The IPv4 mask is stored as a prefix length in text form, "16", and not as 255.255.0.0.
    QCOMPARE(v4.mask, QStringLiteral("16"));
    QCOMPARE(v6.address, QStringLiteral("fd00::20"));
    QCOMPARE(v6.gateway, QStringLiteral("fd00::1"));
    QCOMPARE(v6.dns, QStringLiteral("fd00::2"));
    QCOMPARE(v6.mask, QStringLiteral("48"));
    QVERIFY(form.can_continue());

    // An erased gateway holds only the mask's dots and is stored as nothing.
    retype(form.ipv4_gateway, QString());
    QCOMPARE(form.ipv4_gateway->text(), QStringLiteral("..."));
    QVERIFY(v4.gateway.isEmpty());

    // Texts the program sets are not copied.
    form.ipv4_dns->setText(QStringLiteral("1.1.1.1"));
    QCOMPARE(v4.dns, QStringLiteral("192.168.1.2"));
}

void NetManualTest::clearingABoxDisablesItsFamily()
{
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}}));
    form.ipv4->setChecked(false);
    QVERIFY(!form.wizard.answers().ipv4.use);
    // The list type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.ipv4_address, form.subnet, form.ipv4_gateway, form.ipv4_dns})
        QVERIFY(!widget->isEnabled());
    // The other family must stay usable, since each box governs only its own fields.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.ipv6_address, form.prefix, form.ipv6_gateway, form.ipv6_dns})
        QVERIFY(widget->isEnabled());

    form.ipv6->setChecked(false);
    QVERIFY(!form.wizard.answers().ipv6.use);
    QVERIFY(!form.prefix->isEnabled());
    QVERIFY(!form.can_continue());

    // Ticking the box again has to undo both effects, the stored flag and the disabled fields.
    form.ipv4->setChecked(true);
    QVERIFY(form.wizard.answers().ipv4.use);
    QVERIFY(form.ipv4_address->isEnabled() && form.subnet->isEnabled());
}

void NetManualTest::laterVisitsKeepTheForm()
{
    // Two interfaces are needed, because the page shows no list for one.
    Form form(interfaces_of({{"eth0", InterfaceType::Ethernet}, {"eth1", InterfaceType::Ethernet}}));
    retype(form.ipv4_address, QStringLiteral("10.1.2.3"));
    auto* list = form.page->findChild<QComboBox*>();
    list->setCurrentIndex(1);
    // QWizard::next() does not ask isComplete(), so it moves on although IPv6 is enabled without
    // an address and the button is disabled.
    form.wizard.next();
    QCOMPARE(form.wizard.currentId(), int(PageId::Datetime));
    form.wizard.back();
    // A page that built its list again on each visit would now hold two; the pointer taken before
    // leaving must still be the one in use.
    QCOMPARE(form.page->findChildren<QComboBox*>().size(), 1);
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(form.wizard.answers().chosen_auto_iface, std::string("eth1"));
    // The field and the stored answer are both checked, since either could be reset without the
    // other.
    QCOMPARE(form.ipv4_address->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(form.wizard.answers().ipv4.address, QStringLiteral("10.1.2.3"));
}

QTEST_MAIN(NetManualTest)
#include "wizard_network_manual_test.moc"
