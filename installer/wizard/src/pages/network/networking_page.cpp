/*
 * Lets the user pick automatic, manual or no networking, and routes the wizard accordingly.
 * initializePage() decides which choices appear, from whether interfaces were found, and whether
 * Skip is usable, from whether the package store is a directory. A click is written to the answers
 * at once, while isComplete() and nextId() look at the buttons themselves. The automatic route
 * depends on the interfaces: a single one is chosen here without asking, several lead to the page
 * that lists them.
 */
#include "networking_page.h"

#include "net_dhcp_page.h"
#include "wrapping_radio_button.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QString NetworkingPage::package_store = QStringLiteral("/packages");

namespace {

constexpr char community_site[] = "https://community.tarvellinux.org/";
// Least room between the explanation and the choices, and between the rows.
constexpr int explanation_gap = 8;
constexpr int choice_spacing = 2;

// Builds the warning shown below a disabled Skip. The labels are created without a parent and get
// one when the page's layout, with this row in it, is set on the page.
QHBoxLayout* skip_forbidden_row()
{
    auto* row = new QHBoxLayout;
    row->addSpacing(32);
    auto* icon = new QLabel;
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(16, 16));
    icon->setMaximumSize(16, 16);
    row->addWidget(icon);
    auto* text = new QLabel(NetworkingPage::tr(
        "Networking cannot be skipped because a network connection is required to install packages."));
    text->setWordWrap(true);
    row->addWidget(text);
    return row;
}

}  // namespace

// The radio buttons start without a parent, because which of them the page will show is known only
// in initializePage().
NetworkingPage::NetworkingPage(QWidget* parent)
    : AnswerPage(parent), choice_group(new QButtonGroup(this)),
      auto_radio(new WrappingRadioButton(
          tr("&Automatic - my computer connects to the Internet directly\nor via a modem/router."))),
      manual_radio(new WrappingRadioButton(
          tr("&Manual - my computer connects to an enterprise network,\nor I use a static IP address."))),
      skip_radio(new WrappingRadioButton(tr("&Skip - I don't want to connect to a network or the Internet.")))
{
    setPagePixmap("network");
    setTitle(tr("Networking Setup"));
    auto_radio->setWhatsThis(tr("This option will configure your network automatically using DHCP."));
    manual_radio->setWhatsThis(tr("This option will prompt you for your network information."));
    skip_radio->setWhatsThis(tr("This option disables networking on this computer.  You can configure your "
                                "computer's networking after installation."));
}

NetworkingPage::~NetworkingPage()
{
    // Buttons the layout never took have no parent to release them.
    for (QRadioButton* radio : {auto_radio, manual_radio, skip_radio}) {
        if (!radio->parent())
            delete radio;
    }
}

void NetworkingPage::initializePage()
{
    // This one flag governs both the button group and the layout below, so a radio button is in
    // the group exactly when it is on the page. The two places must stay in step, or a visible
    // choice would have no effect on the answers.
    const bool have_interfaces = !answers()->interfaces.empty();

    auto* explanation = new QLabel;
    explanation->setWordWrap(true);
    if (have_interfaces) {
        explanation->setText(
            tr("If your computer is directly connected to the Internet via Ethernet or Wi-Fi using a "
               "modem or router, choose Automatic.\n\nIf you need to set a static IP address, or you "
               "use a proxy server, choose Manual.\n\nIf you don't want to configure networking or you "
               "don't want to use this computer on the Internet, choose Skip."));
        choice_group->addButton(auto_radio);
        choice_group->addButton(manual_radio);
    } else {
        explanation->setText(tr("No supported network interfaces have been detected on your computer.\n\nYou will not "
                                "be able to connect to a network nor the Internet.\n\nIf you have a network interface "
                                "attached to your computer, it may not be supported by Tarvel Linux.") +
                             QStringLiteral("  ") + tr("Please contact our community at") + QLatin1Char(' ') +
                             QLatin1String(community_site) + QLatin1Char(' ') + tr("for help."));
    }
    choice_group->addButton(skip_radio);
    // buttonClicked reports clicks, not setChecked() calls, so checking a button from code would
    // leave the answers unchanged.
    connect(choice_group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) { choiceClicked(button); });

    auto* layout = new QVBoxLayout;
    layout->addWidget(explanation);
    layout->addSpacing(explanation_gap);
    layout->addStretch();
    if (have_interfaces) {
        layout->addWidget(auto_radio);
        layout->addStretch();
        layout->addWidget(manual_radio);
        layout->addStretch();
    }
    layout->addWidget(skip_radio);

    // Without interfaces Skip is the only choice, so if the store is missing as well the page
    // cannot be completed.
    if (!QFileInfo(package_store).isDir()) {
        layout->addLayout(skip_forbidden_row());
        skip_radio->setEnabled(false);
    }
    // Setting the layout makes the page the parent of the widgets in it, which is what the
    // destructor tests for.
    setLayout(layout);
    // Three paragraphs, three choices and the warning fill the page: its
    // margins above and below go to the texts too, and the stretches space
    // the choices where the page has room.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
    layout->setSpacing(choice_spacing);
}

void NetworkingPage::choiceClicked(QAbstractButton* button)
{
    WizardAnswers* answers = this->answers();
    if (button == skip_radio) {
        // network_dhcp keeps whatever value an earlier click gave it, so on its own it does not
        // show that networking is wanted.
        answers->network_enabled = false;
    } else {
        answers->network_enabled = true;
        // Automatic gives enabled and DHCP both true; Manual gives enabled true and DHCP false.
        answers->network_dhcp = button == auto_radio;
    }
    emit completeChanged();
}

bool NetworkingPage::isComplete() const { return choice_group->checkedButton() != nullptr; }

int NetworkingPage::nextId() const
{
    // Although const, this method writes the chosen interface through the answers pointer.
    // Repeated calls by the wizard are harmless, as each one stores the same name.
    WizardAnswers* answers = this->answers();
    if (auto_radio->isChecked()) {
        // Automatic is offered only when interfaces exist, so a size other than 1 here means
        // several. Past this test begin() is the sole entry and can be dereferenced.
        if (answers->interfaces.size() != 1)
            return int(PageId::NetworkIface);
        const auto& [name, iface] = *answers->interfaces.begin();
        answers->chosen_auto_iface = name;
        return int(iface.type == InterfaceType::Wireless ? PageId::NetworkWifi : PageId::NetworkDhcp);
    }
    if (manual_radio->isChecked())
        return int(PageId::NetworkManual);
    // Reached for Skip, and also when the wizard asks before anything is checked.
    return int(PageId::Datetime);
}

bool NetworkingPage::validatePage()
{
    // Runs for each of the three choices, before the wizard moves to the page that nextId() names.
    install_fresh_dhcp_page(*galdrenWizard());
    return true;
}

GALDREN_WIZARD_PAGE(PageId::NetworkStart, NetworkingPage);
