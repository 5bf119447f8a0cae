#include "identifiers/special_names.h"

#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

// The first three end in a space, so the node handed on can never be lexed.
constexpr const char* module_words[4] = {"export ", "module ", "import ", "__import"};
constexpr unsigned SPACED_WORDS = 3;

}  // namespace

void cpp_init_module_words(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    for (unsigned slot = 0; slot < 4; ++slot) {
        const auto* text = reinterpret_cast<const unsigned char*>(module_words[slot]);
        const std::size_t length = std::strlen(module_words[slot]);
        ident_node* handed_on = cpp_lookup(engine, text, length);
        ident_node* recognised = slot < SPACED_WORDS ? cpp_lookup(engine, text, length - 1) : handed_on;
        node_add_flags(recognised, NF_MODULE);
        in->module_nodes[slot][0] = recognised;
        in->module_nodes[slot][1] = handed_on;
    }
}
