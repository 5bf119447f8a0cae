// Wizards holding only the networking pages under test, with stand-ins for
// the pages they lead to.
#pragma once

#include "modal_dialogs.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <galdren_common/wizard_page.h>

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <initializer_list>

// Stands in for a page of another group.
class StandInPage : public GaldrenWizardPage {};

// Keeps the registered networking pages under `kept`, stand-ins under
// `stand_ins`, and nothing else; call before building a wizard.
inline void register_only(std::initializer_list<PageId> kept, std::initializer_list<PageId> stand_ins)
{
    for (int id = first_page_id; id <= last_page_id; ++id) {
        bool keep = false;
        for (PageId k : kept)
            keep = keep || int(k) == id;
        if (!keep)
            galdren::unregister_page(PageId(id));
    }
    for (PageId id : stand_ins)
        galdren::register_page(id, []() -> QWizardPage* { return new StandInPage; });
}

inline InterfaceMap interfaces_of(std::initializer_list<std::pair<const char*, InterfaceType>> entries)
{
    InterfaceMap map;
    for (const auto& [name, type] : entries)
        map[name] =
            NetworkInterface{type, QStringLiteral("02:00:00:00:00:%1").arg(map.size() + 1, 2, 10, QLatin1Char('0'))};
    return map;
}

inline QStringList label_texts(QWidget* page)
{
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
