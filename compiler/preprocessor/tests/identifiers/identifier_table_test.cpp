/*
 * Checks the identifier table, in which equal spellings share one node that carries the type and
 * flags of the name. The lookup helper inserts a name that is new, while present and cpp_defined
 * ask without inserting. A new engine already puts special names in its table, so the traversal
 * test compares with the table's own count and not just with the names it adds.
 */
#include "engine_fixture.h"

#include "preprocessor/identifiers.h"

#include <cstring>
#include <string>

namespace {

using identifier_table = engine_fixture;

const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

ident_node* lookup(cpp_engine* engine, const char* text) { return cpp_lookup(engine, bytes(text), std::strlen(text)); }

// STRING_POOL_NO_INSERT turns a miss into null, so asking does not change the answer to a later
// question.
bool present(cpp_engine* engine, const char* text)
{
    return string_pool_lookup(engine->identifiers, bytes(text), std::strlen(text), STRING_POOL_NO_INSERT) != nullptr;
}

TEST_F(identifier_table, equal_bytes_give_the_same_node)
{
    make_engine(LANG_VAM_C17);
    const char spelled[] = "counterpart";
    // Takes 7 of the 11 bytes. No terminator follows them in the source, so the node needs its own
    // terminated copy for node_name to return "counter".
    ident_node* node = cpp_lookup(engine, bytes(spelled), 7);
    EXPECT_STREQ(node_name(node), "counter");
    EXPECT_EQ(node->entry.length, 7u);
    EXPECT_EQ(node->entry.hash, string_pool_hash(bytes("counter"), 7));
    EXPECT_EQ(lookup(engine, "counter"), node);
    EXPECT_NE(lookup(engine, "Counter"), node);
    EXPECT_NE(lookup(engine, "counterpart"), node);
    EXPECT_EQ(node->bits, 0u);
    EXPECT_EQ(node_type(node), NODE_PLAIN);
}

TEST_F(identifier_table, defined_answers_only_for_macros_and_never_inserts)
{
    make_engine(LANG_VAM_C17);
    EXPECT_EQ(cpp_defined(engine, bytes("never_seen"), 10), 0);
    EXPECT_FALSE(present(engine, "never_seen"));

    ident_node* lexed = lookup(engine, "only_lexed");
    EXPECT_EQ(cpp_defined(engine, bytes("only_lexed"), 10), 0);
    // Having a type other than plain is not enough: a macro argument still counts as undefined,
    // while user and builtin macros count as defined.
    node_set_type(lexed, NODE_MACRO_ARG);
    EXPECT_EQ(cpp_defined(engine, bytes("only_lexed"), 10), 0);
    node_set_type(lexed, NODE_USER_MACRO);
    EXPECT_EQ(cpp_defined(engine, bytes("only_lexed"), 10), 1);
    node_set_type(lexed, NODE_BUILTIN_MACRO);
    EXPECT_EQ(cpp_defined(engine, bytes("only_lexed"), 10), 1);
}

TEST_F(identifier_table, special_nodes_are_created_with_the_table)
{
    make_engine(LANG_VAM_C17);
    cpp_engine_internals* in = internals();
    EXPECT_EQ(in->node_defined, lookup(engine, "defined"));
    EXPECT_EQ(in->node_true, lookup(engine, "true"));
    EXPECT_EQ(in->node_false, lookup(engine, "false"));
    EXPECT_EQ(in->node_va_args, lookup(engine, "__VA_ARGS__"));
    EXPECT_EQ(in->node_va_opt, lookup(engine, "__VA_OPT__"));
    // Both variadic names are flagged from the start, before any options are processed.
    EXPECT_EQ(node_flags(in->node_va_args), unsigned(NF_DIAGNOSE));
    EXPECT_EQ(node_flags(in->node_va_opt), unsigned(NF_DIAGNOSE));
    EXPECT_EQ(node_flags(in->node_defined), 0u);
}

// A callback returns nonzero to go on and 0 to stop the walk.
int count_nodes(cpp_engine*, ident_node*, void* data)
{
    ++*static_cast<int*>(data);
    return 1;
}

int stop_at_first(cpp_engine*, ident_node*, void* data)
{
    ++*static_cast<int*>(data);
    return 0;
}

TEST_F(identifier_table, forall_visits_every_node_until_told_to_stop)
{
    make_engine(LANG_VAM_C17);
    lookup(engine, "alpha");
    lookup(engine, "beta");
    int visited = 0;
    cpp_forall_identifiers(engine, count_nodes, &visited);
    EXPECT_EQ(visited, int(engine->identifiers->element_count));
    // Five special nodes plus alpha and beta make seven, the least the table can hold here.
    EXPECT_GE(visited, 7);

    visited = 0;
    cpp_forall_identifiers(engine, stop_at_first, &visited);
    EXPECT_EQ(visited, 1);
}

TEST_F(identifier_table, the_node_names_the_engine_to_callbacks)
{
    make_engine(LANG_VAM_C17);
    cpp_engine* seen = nullptr;
    // The lambda captures nothing, so it converts to a plain function pointer; the result has to
    // travel through data.
    cpp_forall_identifiers(
        engine,
        [](cpp_engine* e, ident_node*, void* data) {
            *static_cast<cpp_engine**>(data) = e;
            return 0;
        },
        &seen);
    EXPECT_EQ(seen, engine);
}

}  // namespace
