#include "galdren_wizard/page_registry.h"

#include <map>

namespace galdren {
namespace {

// Built on first use, so registrations from static initialisers of any
// translation unit find it ready.
std::map<PageId, PageFactory>& factories()
{
    static std::map<PageId, PageFactory> registry;
    return registry;
}

}  // namespace

void register_page(PageId id, PageFactory factory) { factories()[id] = factory; }

void unregister_page(PageId id) { factories().erase(id); }

bool has_page_factory(PageId id) { return factories().count(id) != 0; }

QWizardPage* create_page(PageId id)
{
    const auto found = factories().find(id);
    return found == factories().end() ? nullptr : found->second();
}

}  // namespace galdren
