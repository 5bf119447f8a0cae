/*
 * Connects the engine to a string pool whose entries double as identifier nodes. Set-up either
 * adopts the caller's pool or creates one, then enters the few names the engine must recognise by
 * pointer. Lookups and walks cast between pool entries and nodes, so the pool must allocate
 * entries large enough for a node. Set-up has to run before any lookup, and release ends the use
 * of nodes taken from the engine's obstack.
 */
#include "identifiers/identifier_table.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned OWN_POOL_ORDER = 13;

ident_node* lookup_text(cpp_engine* engine, const char* text)
{
    return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

struct forall_closure {
    cpp_identifier_callback callback;
    void* data;
};

// The pool hands back its user pointer, which set-up made the engine, so the callback gets typed
// arguments without the pool knowing these types.
int forall_trampoline(void* user, string_pool_entry* entry, void* arg)
{
    auto* closure = static_cast<forall_closure*>(arg);
    return closure->callback(static_cast<cpp_engine*>(user), reinterpret_cast<ident_node*>(entry), closure->data);
}

}  // namespace

string_pool_entry* alloc_identifier_node(string_pool* pool)
{
    auto* engine = static_cast<cpp_engine*>(pool->user);
    void* node = obstack_allocate(&cpp_internals(engine)->node_obstack, sizeof(ident_node));
    // A new node must start with no type, flags or value, since obstack memory is not cleared.
    std::memset(node, 0, sizeof(ident_node));
    return static_cast<string_pool_entry*>(node);
}

void cpp_init_identifiers(cpp_engine* engine, string_pool* pool)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // The node obstack is released in every case, so it is always set up.
    obstack_init_sized(&in->node_obstack, 0, 0, malloc_or_exit, std::free);
    if (pool == nullptr) {
        in->owns_identifiers = 1;
        pool = string_pool_create(OWN_POOL_ORDER);
        pool->alloc_entry = alloc_identifier_node;
    } else if (pool->alloc_entry == nullptr) {
        // A pool without a node hook would make entries too small for nodes.
        pool->alloc_entry = alloc_identifier_node;
    }
    // Both links must be in place before the first lookup below: the allocation hook finds the
    // engine through pool->user, and cpp_lookup finds the pool through engine->identifiers.
    pool->user = engine;
    engine->identifiers = pool;

    in->node_defined = lookup_text(engine, "defined");
    in->node_true = lookup_text(engine, "true");
    in->node_false = lookup_text(engine, "false");
    in->node_va_args = lookup_text(engine, "__VA_ARGS__");
    node_add_flags(in->node_va_args, NF_DIAGNOSE);
    in->node_va_opt = lookup_text(engine, "__VA_OPT__");
    node_add_flags(in->node_va_opt, NF_DIAGNOSE);
}

void cpp_release_identifiers(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // A pool passed in by the caller is left alive; only one made by cpp_init_identifiers is
    // destroyed.
    if (in->owns_identifiers && engine->identifiers != nullptr)
        string_pool_destroy(engine->identifiers);
    engine->identifiers = nullptr;
    in->owns_identifiers = 0;
    obstack_release_to(&in->node_obstack, nullptr);
}

ident_node* cpp_lookup(cpp_engine* engine, const unsigned char* text, std::size_t length)
{
    return reinterpret_cast<ident_node*>(string_pool_lookup(engine->identifiers, text, length, STRING_POOL_INSERT));
}

int cpp_defined(cpp_engine* engine, const unsigned char* text, std::size_t length)
{
    // Looking up without inserting keeps a mere question from adding a node; an unknown name gives
    // null and so 0.
    auto* node =
        reinterpret_cast<ident_node*>(string_pool_lookup(engine->identifiers, text, length, STRING_POOL_NO_INSERT));
    return node != nullptr && node_is_macro(node);
}

void cpp_forall_identifiers(cpp_engine* engine, cpp_identifier_callback callback, void* data)
{
    forall_closure closure{callback, data};
    string_pool_for_each(engine->identifiers, forall_trampoline, &closure);
}
