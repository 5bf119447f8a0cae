/*
 * Reads answers straight from the wizard: the keymap field serves as a row number into the keymap
 * table, and the time zone is a property of the page itself; a missing row or page gives an empty
 * text.
 */
#include "chosen_answers.h"

#include "pages/intro/keymap_table.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QString>
#include <QVariant>
#include <QWizardPage>

namespace {

const KeymapRow* chosen_keymap_row(const GaldrenWizard& wizard)
{
    return keymap_row_at(int(wizard.field(QStringLiteral("keymap")).toUInt()));
}

}  // namespace

std::string chosen_keymap_code(const GaldrenWizard& wizard)
{
    const KeymapRow* row = chosen_keymap_row(wizard);
    return row ? row->first : std::string();
}

std::string chosen_keymap_name(const GaldrenWizard& wizard)
{
    const KeymapRow* row = chosen_keymap_row(wizard);
    return row ? row->second : std::string();
}

QString chosen_time_zone(const GaldrenWizard& wizard)
{
    const QWizardPage* page = wizard.page(int(PageId::Datetime));
    // Read by property name, so this code needn't know the page's class.
    return page ? page->property("selectedTimeZone").toString() : QString();
}
