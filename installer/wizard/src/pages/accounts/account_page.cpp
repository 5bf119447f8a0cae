/*
 * Shows four account rows and lets the user continue only while each row reports itself valid. A
 * row's validityChanged signal makes the wizard ask isComplete() again and so updates the Continue
 * button. Reserved names are checked later, in validatePage(), when the user tries to move on.
 */
#include "account_page.h"

#include "reserved_account_names.h"
#include "user_account_widget.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <galdren_common/keyboard_return.h>

AccountPage::AccountPage(QWidget* parent) : GaldrenWizardPage(parent)
{
    setTitle(tr("User Accounts"));
    setPagePixmap("acct");

    auto* description = new QLabel(tr("Enter the details of up to four people who will use this computer.  "
                                      "You can add more later with the User Manager.  "
                                      "For more information, consult the User's Handbook."));
    description->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    for (std::size_t row = 0; row < account_widgets.size(); ++row) {
        // The row is created without a parent; adding it to the page's layout below makes the page
        // its owner.
        auto* account = new UserAccountWidget;
        account_widgets[row] = account;
        // The first person administers the computer unless told otherwise.
        if (row == 0)
            account->setAdmin(true);
        connect(account, &UserAccountWidget::validityChanged, this, &QWizardPage::completeChanged);
        layout->addStretch();
        layout->addWidget(account);
    }
}

AccountPage::~AccountPage() = default;

bool AccountPage::isComplete() const
{
    return std::all_of(account_widgets.begin(), account_widgets.end(),
                       [](const UserAccountWidget* account) { return account->isValid(); });
}

bool AccountPage::validatePage()
{
    // The summary is built once a page instance: a fresh one shows the current answers.
    if (GaldrenWizard* wizard = galdrenWizard())
        wizard->renewPage(PageId::Commit);

    // A blank row is allowed and passed over. The first reserved name ends the loop, so the user
    // sees one message per attempt and stays on the page.
    for (const UserAccountWidget* account : account_widgets) {
        const QString user_name = account->userName();
        if (user_name.isEmpty() || !is_reserved_account_name(user_name.toUtf8()))
            continue;
        const galdren::KeyboardReturn keyboard_return(this);
        QMessageBox::critical(this, tr("Invalid Username"),
                              tr("The username you have chosen (%1) is reserved by the system.  "
                                 "Choose a different username.")
                                  .arg(user_name),
                              QMessageBox::Ok);
        return false;
    }
    return true;
}

// The registration runs during static initialisation, before the wizard's constructor asks the
// registry for pages.
GALDREN_WIZARD_PAGE(PageId::Accounts, AccountPage);
