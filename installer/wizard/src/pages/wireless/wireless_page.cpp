// The wireless page's widgets and its place in the wizard.
#include "wireless_page.h"

#include "pages/accounts/passphrase_visibility.h"
#include "pages/network/net_dhcp_page.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>

// The widgets are created without a parent and adopted by the page when buildLayout() installs the
// layout. scan_item ties the daemon's event to a static callback, which gets the page back through
// the pointer that startScan() hands to the exchange.
NetworkSimpleWirelessPage::NetworkSimpleWirelessPage(QWidget* parent)
    : AnswerPage(parent), scan_item{"CTRL-EVENT-SCAN-RESULTS", &NetworkSimpleWirelessPage::scan_results_cb}
{
    setTitle(tr("Select Your Network"));
    setPagePixmap("network");

    status_label = new QLabel(tr("Scanning for networks..."));
    status_label->setAlignment(Qt::AlignCenter);
    status_label->setWordWrap(true);

    unlisted_button = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), tr("&Unlisted Network..."));
    connect(unlisted_button, &QPushButton::clicked, this, &NetworkSimpleWirelessPage::addUnlistedNetwork);

    network_list = new QListWidget;
    connect(network_list, &QListWidget::currentItemChanged, this, &NetworkSimpleWirelessPage::networkChanged);

    rescan_button = new QPushButton(tr("&Rescan Networks"));
    connect(rescan_button, &QPushButton::clicked, this, &NetworkSimpleWirelessPage::startScan);

    passphrase_edit = new QLineEdit;
    passphrase_edit->setEchoMode(QLineEdit::Password);
    passphrase_edit->setMinimumWidth(255);
    passphrase_edit->hide();
    add_passphrase_visibility_action(passphrase_edit);
    // Every edit makes the wizard ask isComplete() again.
    connect(passphrase_edit, &QLineEdit::textChanged, this, &NetworkSimpleWirelessPage::completeChanged);

    hint_label = new QLabel;
    hint_label->setBuddy(passphrase_edit);

    buildLayout();
}

void NetworkSimpleWirelessPage::buildLayout()
{
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(10);
    buttons->addWidget(unlisted_button, 0, Qt::AlignLeft);
    buttons->addWidget(rescan_button, 0, Qt::AlignRight);
    buttons->addSpacing(10);
    buttons->addSpacing(10);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_label);
    layout->addSpacing(10);
    layout->addWidget(network_list, 0, Qt::AlignCenter);
    layout->addLayout(buttons);
    layout->addSpacing(10);
    layout->addWidget(hint_label, 0, Qt::AlignCenter);
    layout->addWidget(passphrase_edit, 0, Qt::AlignCenter);
}

NetworkSimpleWirelessPage::~NetworkSimpleWirelessPage()
{
    // Nothing may watch the descriptors once they are closed.
    delete scan_notifier;
    // Deleted at once, not through releaseNotifier(), whose deferred deletion would come too late
    // here.
    delete assoc_notifier;
    wpactrl_end(&control);
}

// The pointer is taken by reference so that the member itself becomes null. Deletion is deferred
// because a caller may be running inside the notifier's own activated signal; disabling it first
// stops further signals until then.
void NetworkSimpleWirelessPage::releaseNotifier(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

void NetworkSimpleWirelessPage::initializePage() { startScan(); }

// Takes two passes. The first starts the association and returns false, which keeps the page open;
// once connected, associationEvent() sets the flag and calls next(), and the second pass returns
// true.
bool NetworkSimpleWirelessPage::validatePage()
{
    install_fresh_dhcp_page(*galdrenWizard());
    // Read before startAssociation(), which processes events, so the pass that starts an
    // association returns false whatever happens meanwhile.
    bool was_associated = associated;
    if (!was_associated)
        startAssociation();
    return was_associated;
}

bool NetworkSimpleWirelessPage::isComplete() const
{
    // The row is -1 while nothing is chosen.
    if (network_list->currentRow() < 0)
        return false;
    // isHidden() reports an explicit hide(), not whether the page is on screen, so the answer
    // holds before the page is shown.
    return passphrase_edit->isHidden() || !passphrase_edit->text().isEmpty();
}

int NetworkSimpleWirelessPage::nextId() const { return int(PageId::NetworkDhcp); }

GALDREN_WIZARD_PAGE(PageId::NetworkWifi, NetworkSimpleWirelessPage);
