// Pages join the wizard by registering a factory under their page id, in
// their own source file:
//
//     GALDREN_WIZARD_PAGE(PageId::Hostname, HostnamePage);
//
// The wizard builds one page of each registered id when it is constructed,
// and builds a fresh one whenever a page asks it to renew an id.
#pragma once

#include "galdren_wizard/page_id.h"

class QWizardPage;

namespace galdren {

using PageFactory = QWizardPage* (*)();

// A later registration for the same id replaces the earlier one.
void register_page(PageId id, PageFactory factory);
void unregister_page(PageId id);
bool has_page_factory(PageId id);
// A new page of the class registered under `id`, without parent; null when none is.
QWizardPage* create_page(PageId id);

template <typename Page>
struct PageRegistration {
    explicit PageRegistration(PageId id)
    {
        register_page(id, []() -> QWizardPage* { return new Page; });
    }
};

}  // namespace galdren

#define GALDREN_WIZARD_PAGE(id, Page)                                                                                  \
    static const ::galdren::PageRegistration<Page> galdren_page_registration_##Page { id }
