/*
 * Shows the detected interfaces as a list of icons, one row per map entry and in map order, and
 * later turns the current row back into its entry. A row change stores the interface's name in the
 * answers and has the wizard ask again whether the page is complete. The entry's type then picks
 * the next page. All of this rests on the map keeping the order it had when initializePage()
 * filled the list.
 */
#include "network_iface_page.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"
#include "interface_choice_text.h"
#include "net_dhcp_page.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Row i of the list stands for the i-th entry of the map.
InterfaceMap::const_iterator entry_at(const InterfaceMap& interfaces, int row)
{
    // The row must lie between 0 and size - 1. Callers turn away -1 first, because stepping back
    // from begin() is undefined.
    return std::next(interfaces.begin(), row);
}

}  // namespace

NetworkIfacePage::NetworkIfacePage(QWidget* parent) : AnswerPage(parent), iface_list(new QListWidget(this))
{
    setPagePixmap("network");
    setTitle(tr("Multiple Network Devices Detected"));

    connect(iface_list, &QListWidget::currentRowChanged, this, [this](int row) { ifaceRowChanged(row); });
    iface_list->setGridSize(QSize(160, 128));
    iface_list->setIconSize(QSize(96, 96));
    iface_list->setViewMode(QListView::IconMode);
    iface_list->setWhatsThis(tr("This is a list of network devices available in your computer.  Select the network "
                                "device you wish to use for installation."));
}

NetworkIfacePage::~NetworkIfacePage() = default;

void NetworkIfacePage::initializePage()
{
    auto* prompt = new QLabel(tr("Your computer has more than one network device.  Select the one you wish to use "
                                 "during installation."));
    prompt->setWordWrap(true);

    for (const auto& [name, iface] : answers()->interfaces) {
        // Giving the list as parent appends the item to it and hands over ownership.
        auto* row =
            new QListWidgetItem(interface_choice_icon(iface.type), interface_choice_text(name, iface.type), iface_list);
        row->setToolTip(iface.mac);
    }

    auto* layout = new QVBoxLayout;
    layout->addWidget(prompt);
    layout->addWidget(iface_list);
    setLayout(layout);
}

void NetworkIfacePage::ifaceRowChanged(int row)
{
    // Sent before the early return, so that losing the current row also makes the wizard ask
    // isComplete() again.
    emit completeChanged();
    if (row == -1)
        return;
    WizardAnswers* answers = this->answers();
    answers->chosen_auto_iface = entry_at(answers->interfaces, row)->first;
}

bool NetworkIfacePage::isComplete() const { return iface_list->currentRow() != -1; }

int NetworkIfacePage::nextId() const
{
    const int row = iface_list->currentRow();
    // With no row there is no entry to look up. The page names itself, since -1 would tell the
    // wizard that this is the last page.
    if (row < 0)
        return int(PageId::NetworkIface);
    const NetworkInterface& iface = entry_at(answers()->interfaces, row)->second;
    return int(iface.type == InterfaceType::Wireless ? PageId::NetworkWifi : PageId::NetworkDhcp);
}

bool NetworkIfacePage::validatePage()
{
    install_fresh_dhcp_page(*galdrenWizard());
    return true;
}

GALDREN_WIZARD_PAGE(PageId::NetworkIface, NetworkIfacePage);
