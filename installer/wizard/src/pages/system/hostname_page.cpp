/*
 * Asks for the computer's name and suggests one built from the hardware address of the first
 * interface. The suggestion is put in when the page is entered, a validator limits what can be
 * typed over it, and the wizard reads the result as the field "hostname".
 */
#include "hostname_page.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// An ASCII letter, then at least one letter, digit, "-", "_" or ".".
const char host_name_pattern[] = "[A-Za-z][A-Za-z0-9-_.]+";
constexpr int octets_in_address = 6;

}  // namespace

QString default_host_name(const InterfaceMap& interfaces)
{
    const QString base = QStringLiteral("Tarvel");
    const QString fallback = base + QStringLiteral("-Banana");
    if (interfaces.empty())
        return fallback;
    // First means first in the map's order, which need not be the interface the user chose. Empty
    // parts are kept so that they count as octets; an empty address gives one part and so leads to
    // the fallback.
    const QStringList octets = interfaces.begin()->second.mac.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (octets.size() != octets_in_address)
        return fallback;
    // Octets 01, 02 and 03 at the end of the address give "Tarvel-010203". Only the number of
    // parts was checked, so their text is used exactly as it stands.
    return base + QLatin1Char('-') + octets[3] + octets[4] + octets[5];
}

HostnamePage::HostnamePage(QWidget* parent) : AnswerPage(parent), name_edit(new QLineEdit(this))
{
    auto* validator = new QRegExpValidator(QRegExp(QString::fromLatin1(host_name_pattern)), this);

    setTitle(tr("Computer Name"));
    setPagePixmap("intro");

    auto* description = new QLabel(
        tr("<p>You need to provide a name for your computer.  You may accept the default, or choose your own.  "
           "If your computer participates in a network, make sure that the name is unique.</p>"
           "<p>Computer names may contain letters, numbers, dashes (-), and underscores (_).  For example, "
           "<i>Living-Room-PC</i>.</p>"
           "<p>You may also specify your computer's domain name if necessary (not common).  For example, "
           "<i>desktop1.my.network</i>.</p>"));
    description->setWordWrap(true);
    description->setTextFormat(Qt::RichText);

    name_edit->setPlaceholderText(tr("Computer Name"));
    name_edit->setValidator(validator);
    name_edit->setWhatsThis(tr("Enter the name of your computer here."));
    // Being mandatory, the field holds up Next while the name is empty. For a line edit the wizard
    // also requires the validator to accept the text, so a single letter is not enough.
    registerField(QStringLiteral("hostname*"), name_edit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addStretch();
    layout->addWidget(name_edit);
    layout->addStretch();
}

// Runs again when the user goes back and returns, and then replaces a name typed earlier with the
// default.
void HostnamePage::initializePage() { name_edit->setText(default_host_name(answers()->interfaces)); }

GALDREN_WIZARD_PAGE(PageId::Hostname, HostnamePage);
