// Builds wizards of only the pages a test is about; other ids get a blank page
// or none, so the test does not depend on the rest of the wizard.
#pragma once

#include "galdren_wizard/page_id.h"
#include "galdren_wizard/page_registry.h"

#include <galdren_common/wizard_page.h>

#include <algorithm>
#include <initializer_list>

class BlankPage : public GaldrenWizardPage {};

inline void keep_only_pages(std::initializer_list<PageId> kept, std::initializer_list<PageId> blank = {})
{
    for (int id = first_page_id; id <= last_page_id; ++id) {
        const auto page = PageId(id);
        if (std::find(kept.begin(), kept.end(), page) != kept.end())
            continue;
        galdren::unregister_page(page);
    }
    for (PageId page : blank)
        galdren::register_page(page, []() -> QWizardPage* { return new BlankPage; });
}
