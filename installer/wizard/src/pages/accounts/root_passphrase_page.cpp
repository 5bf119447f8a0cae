/*
 * Collects the root passphrase in two masked edits and holds the wizard's Next button back until
 * they agree. A text change in either edit emits completeChanged, which makes the wizard ask
 * isComplete again. The first edit is registered as the field "rootpw", through which other pages
 * of the wizard can read it; the confirmation serves the comparison alone.
 */
#include "root_passphrase_page.h"

#include "passphrase_visibility.h"

#include "galdren_wizard/page_registry.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The description shown on the page spells out the same 8, so the two have to change together.
constexpr int minimum_passphrase_length = 8;

}  // namespace

RootPassphrasePage::RootPassphrasePage(QWidget* parent) : GaldrenWizardPage(parent)
{
    setTitle(tr("Set Root Passphrase"));
    setPagePixmap("acct");

    auto* description = new QLabel(tr("You need to set a root passphrase for this computer.\n\n"
                                      "The root passphrase is used for system administration and recovery.  "
                                      "Be sure to write it down and keep it in a safe place.\n\n"
                                      "The root passphrase must be at least 8 characters long, and can contain "
                                      "any mixture of letters, numbers, and symbols."));
    description->setWordWrap(true);

    passphrase_edit = new QLineEdit(this);
    passphrase_edit->setEchoMode(QLineEdit::Password);
    passphrase_edit->setWhatsThis(tr("Enter your desired root passphrase here."));
    connect(passphrase_edit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    add_passphrase_visibility_action(passphrase_edit);
    // The name has no trailing asterisk, so QWizard's mandatory-field check stays out of it and
    // isComplete decides.
    registerField(QStringLiteral("rootpw"), passphrase_edit);

    confirmation_edit = new QLineEdit(this);
    confirmation_edit->setEchoMode(QLineEdit::Password);
    confirmation_edit->setWhatsThis(tr("Confirm your desired root passphrase by typing it again here."));
    connect(confirmation_edit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    add_passphrase_visibility_action(confirmation_edit);

    auto* form = new QFormLayout;
    form->addRow(tr("&Passphrase:"), passphrase_edit);
    form->addRow(tr("&Confirm Passphrase:"), confirmation_edit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addStretch();
    layout->addLayout(form);
    layout->addStretch();
}

RootPassphrasePage::~RootPassphrasePage() = default;

bool RootPassphrasePage::isComplete() const
{
    const QString passphrase = passphrase_edit->text();
    // Seven characters typed twice are refused, eight typed twice pass. Nothing is trimmed, so a
    // trailing space in one edit counts as a difference.
    return passphrase.length() >= minimum_passphrase_length && confirmation_edit->text() == passphrase;
}

GALDREN_WIZARD_PAGE(PageId::Rootpw, RootPassphrasePage);
