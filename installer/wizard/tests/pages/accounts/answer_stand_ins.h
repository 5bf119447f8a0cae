// Stand-ins for the pages whose answers the summary and the script read:
// the keyboard layout field, the time zone property and the host name field.
#pragma once

#include "galdren_wizard/page_id.h"
#include "galdren_wizard/page_registry.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizardPage>

class StandInKeymapPage : public QWizardPage {
public:
    StandInKeymapPage()
    {
        auto* row = new QSpinBox(this);
        row->setRange(0, 98);
        registerField(QStringLiteral("keymap"), row);
    }
};

class StandInTimeZonePage : public QWizardPage {
    Q_OBJECT
    Q_PROPERTY(QString selectedTimeZone READ selectedTimeZone)

public:
    QString selectedTimeZone() const { return zone; }
    QString zone;
};

class StandInHostnamePage : public QWizardPage {
public:
    StandInHostnamePage() { registerField(QStringLiteral("hostname"), new QLineEdit(this)); }
};

// Registers the stand-ins in place of the real pages for every wizard built later.
inline void register_answer_stand_ins()
{
    galdren::register_page(PageId::Input, []() -> QWizardPage* { return new StandInKeymapPage; });
    galdren::register_page(PageId::Datetime, []() -> QWizardPage* { return new StandInTimeZonePage; });
    galdren::register_page(PageId::Hostname, []() -> QWizardPage* { return new StandInHostnamePage; });
}

// Sets the stand-ins' answers in `wizard`.
inline void set_answers(QWizard& wizard, int keymap_row, const QString& time_zone, const QString& host_name)
{
    wizard.setField(QStringLiteral("keymap"), keymap_row);
    wizard.setField(QStringLiteral("hostname"), host_name);
    if (auto* zone_page = dynamic_cast<StandInTimeZonePage*>(wizard.page(int(PageId::Datetime))))
        zone_page->zone = time_zone;
}
