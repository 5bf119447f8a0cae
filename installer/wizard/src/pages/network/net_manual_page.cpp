/*
 * Collects fixed IPv4 and IPv6 settings and writes each change straight into the shared answers,
 * so nothing is left to gather when the page is left. The constructor puts the defaults into the
 * widgets, and initializePage puts the same defaults into the answers; the two must stay in step.
 * Completeness is judged from the widgets, not from the answers.
 */
#include "net_manual_page.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"
#include "interface_choice_text.h"
#include "one_word.h"
#include "subnet_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

constexpr char ipv4_mask[] = "900.900.900.900;_";
constexpr char ipv4_default_dns[] = "9.9.9.9";
constexpr char ipv6_default_dns[] = "2620:fe::fe";
constexpr int ipv4_default_prefix = 24;
constexpr int ipv6_default_prefix = 64;

QLineEdit* ipv4_edit(const QString& help)
{
    auto* edit = new QLineEdit;
    edit->setInputMask(QLatin1String(ipv4_mask));
    edit->setWhatsThis(help);
    return edit;
}

// An edit for a value that is one word of the script (an IPv6 address, say).
QLineEdit* plain_edit(const QString& help)
{
    auto* edit = new QLineEdit;
    // The edit is the validator's parent because setValidator does not take ownership.
    edit->setValidator(new OneWordValidator(edit));
    edit->setWhatsThis(help);
    return edit;
}

// Tells a filled masked field from an emptied one, whose text is "..." and not an empty string.
bool holds_digit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// One family's column: its enable box, then each field under its label.
QVBoxLayout* address_column(QCheckBox* enable, std::initializer_list<std::pair<QString, QWidget*>> fields)
{
    // Created without a parent; the layout it is added to takes it over.
    auto* column = new QVBoxLayout;
    column->addWidget(enable);
    column->addSpacing(20);
    for (const auto& [label, field] : fields) {
        column->addWidget(new QLabel(label));
        column->addWidget(field);
    }
    return column;
}

void set_enabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(on);
}

// The emptiness test alone is not enough, as an untouched masked field still returns its dots. The
// mask check rejects those and any group without a digit.
bool holds_ipv4_text(const QLineEdit* edit) { return !edit->text().isEmpty() && edit->hasAcceptableInput(); }

}  // namespace

NetManualPage::NetManualPage(QWidget* parent)
    : AnswerPage(parent), interfaceArea(new QWidget), ipv6Enable(new QCheckBox(tr("Enable IPv&6"))),
      ipv4Enable(new QCheckBox(tr("Enable IPv&4"))), ipv6Address(plain_edit(tr("The IPv6 address for this computer."))),
      ipv6Gateway(plain_edit(tr("The default gateway for IPv6 traffic."))),
      ipv6Dns(plain_edit(tr("The DNS server to use for IPv6 name resolution."))), ipv6Prefix(new QSpinBox),
      ipv4Address(ipv4_edit(tr("The IPv4 address for this computer."))),
      ipv4Gateway(ipv4_edit(tr("The default gateway for IPv4 traffic."))),
      ipv4Dns(ipv4_edit(tr("The DNS server to use for IPv4 name resolution."))), ipv4Subnet(new SubnetBox)
{
    setPagePixmap("network");
    setTitle(tr("Configure Your Network"));
    auto* intro = new QLabel(tr("Input the details for your network connection."));

    // Installs itself on the area. initializePage adds the interface widgets through layout(),
    // which would be null without this.
    new QHBoxLayout(interfaceArea);
    ipv6Enable->setChecked(true);
    ipv6Enable->setWhatsThis(tr("Enables the IPv6 protocol for network connectivity."));
    ipv4Enable->setChecked(true);
    ipv4Enable->setWhatsThis(tr("Enables the IPv4 protocol for network connectivity."));
    // setText does not emit textEdited, so this default reaches the answers only through
    // initializePage.
    ipv6Dns->setText(QLatin1String(ipv6_default_dns));
    ipv6Prefix->setRange(1, 128);
    // Done before ipv6Column connects valueChanged, or the handler would write to the answers
    // while the page is still being built.
    ipv6Prefix->setValue(ipv6_default_prefix);
    ipv6Prefix->setWhatsThis(tr("The subnet prefix for this computer's IPv6 network."));
    ipv4Dns->setText(QLatin1String(ipv4_default_dns));
    ipv4Subnet->setWhatsThis(tr("The subnet prefix/mask for this computer's IPv4 network."));

    auto* columns = new QHBoxLayout;
    // The column builders also connect the signals, so they come after all the defaults above.
    columns->addLayout(ipv4Column());
    columns->addLayout(ipv6Column());

    auto* layout = new QVBoxLayout;
    layout->addWidget(intro);
    layout->addWidget(interfaceArea);
    layout->addStretch();
    layout->addLayout(columns);
    layout->addStretch();
    setLayout(layout);
}

NetManualPage::~NetManualPage() = default;

QVBoxLayout* NetManualPage::ipv4Column()
{
    // Set before connecting: the page's defaults reach the answers in initializePage.
    ipv4Subnet->setValue(ipv4_default_prefix);

    connect(ipv4Enable, &QCheckBox::toggled, this, [this](bool on) { enableIpv4(on); });
    copyEdits(ipv4Address, &WizardAnswers::ipv4, &NetworkConfig::address);
    connect(ipv4Subnet, &SubnetBox::valueChanged, this,
            [this](int length) { answers()->ipv4.mask = QString::number(length); });
    connect(ipv4Gateway, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied field still holds the mask's dots.
        answers()->ipv4.gateway = holds_digit(text) ? text : QString();
        emit completeChanged();
    });
    copyEdits(ipv4Dns, &WizardAnswers::ipv4, &NetworkConfig::dns);

    return address_column(ipv4Enable, {{tr("IPv4 Address:"), ipv4Address},
                                       {tr("IPv4 Subnet:"), ipv4Subnet},
                                       {tr("IPv4 Gateway:"), ipv4Gateway},
                                       {tr("IPv4 DNS Server:"), ipv4Dns}});
}

QVBoxLayout* NetManualPage::ipv6Column()
{
    connect(ipv6Enable, &QCheckBox::toggled, this, [this](bool on) { enableIpv6(on); });
    copyEdits(ipv6Address, &WizardAnswers::ipv6, &NetworkConfig::address);
    connect(ipv6Prefix, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int length) { answers()->ipv6.mask = QString::number(length); });
    // This field has no mask, so clearing it gives an empty string and the plain copy is enough.
    copyEdits(ipv6Gateway, &WizardAnswers::ipv6, &NetworkConfig::gateway);
    copyEdits(ipv6Dns, &WizardAnswers::ipv6, &NetworkConfig::dns);

    return address_column(ipv6Enable, {{tr("IPv6 Address:"), ipv6Address},
                                       {tr("IPv6 Subnet Prefix:"), ipv6Prefix},
                                       {tr("IPv6 Gateway:"), ipv6Gateway},
                                       {tr("IPv6 DNS Server:"), ipv6Dns}});
}

// The two member pointers choose the target: &WizardAnswers::ipv4 with &NetworkConfig::dns writes
// answers()->ipv4.dns. The answers are looked up on every edit, so no pointer from construction
// time is kept.
void NetManualPage::copyEdits(QLineEdit* edit, NetworkConfig WizardAnswers::*family, QString NetworkConfig::*field)
{
    connect(edit, &QLineEdit::textEdited, this, [this, family, field](const QString& text) {
        (answers()->*family).*field = text;
        emit completeChanged();
    });
}

// Switching the family off only clears its use flag and greys out the fields. The typed values
// stay in the widgets and the answers and count again when it is switched back on.
void NetManualPage::enableIpv4(bool on)
{
    answers()->ipv4.use = on;
    set_enabled({ipv4Address, ipv4Subnet, ipv4Gateway, ipv4Dns}, on);
    emit completeChanged();
}

void NetManualPage::enableIpv6(bool on)
{
    answers()->ipv6.use = on;
    set_enabled({ipv6Address, ipv6Prefix, ipv6Gateway, ipv6Dns}, on);
    emit completeChanged();
}

void NetManualPage::initializePage()
{
    WizardAnswers* answers = this->answers();
    const InterfaceMap& interfaces = answers->interfaces;
    // A single interface leaves nothing to choose, so it is named in a label and taken directly.
    if (interfaces.size() == 1) {
        const auto& [name, iface] = *interfaces.begin();
        interfaceArea->layout()->addWidget(
            new QLabel(tr("Configuring interface %1 (%2)").arg(QString::fromStdString(name), iface.mac)));
        answers->chosen_auto_iface = name;
    } else {
        // The list selects its first row while it is being filled, before its signal is connected,
        // so that choice is stored here. With no interfaces the earlier value stays and the list
        // is empty.
        if (!interfaces.empty())
            answers->chosen_auto_iface = interfaces.begin()->first;
        offerInterfaceList();
    }

    // Only values with a default are written; the addresses and gateways come from the user's
    // edits.
    answers->ipv4.use = true;
    answers->ipv4.mask = QString::number(ipv4_default_prefix);
    answers->ipv4.dns = QLatin1String(ipv4_default_dns);
    answers->ipv6.use = true;
    answers->ipv6.mask = QString::number(ipv6_default_prefix);
    answers->ipv6.dns = QLatin1String(ipv6_default_dns);
}

void NetManualPage::offerInterfaceList()
{
    auto* list = new QComboBox;
    list->setWhatsThis(tr("The network interface to use for this computer's primary network connection.  You may "
                          "configure additional interfaces after installation."));
    // Rows follow the map's iteration order, which lets the handler below turn a row number back
    // into a name.
    for (const auto& [name, iface] : answers()->interfaces)
        list->addItem(interface_choice_icon(iface.type), interface_choice_text(name, iface.type));
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        const InterfaceMap& interfaces = answers()->interfaces;
        // Qt reports -1 when nothing is selected, and std::next must not step past the end.
        if (index < 0 || index >= int(interfaces.size()))
            return;
        // With eth0 and wlan0 in that order, row 1 stores "wlan0".
        answers()->chosen_auto_iface = std::next(interfaces.begin(), index)->first;
    });
    interfaceArea->layout()->addWidget(new QLabel(tr("Use interface: ")));
    interfaceArea->layout()->addWidget(list);
}

bool NetManualPage::isComplete() const
{
    const bool use_ipv4 = ipv4Enable->isChecked();
    const bool use_ipv6 = ipv6Enable->isChecked();
    // At least one protocol has to be enabled.
    if (!use_ipv4 && !use_ipv6)
        return false;
    // IPv6 text is tested only for being present. Since IPv6 starts enabled with an empty address,
    // the page stays incomplete until one is typed or the box is cleared.
    if (use_ipv6 && (ipv6Address->text().isEmpty() || ipv6Dns->text().isEmpty()))
        return false;
    // The gateways are not tested for either family, so they may be left empty.
    if (use_ipv4 && !(holds_ipv4_text(ipv4Address) && holds_ipv4_text(ipv4Dns)))
        return false;
    return true;
}

GALDREN_WIZARD_PAGE(PageId::NetworkManual, NetManualPage);
