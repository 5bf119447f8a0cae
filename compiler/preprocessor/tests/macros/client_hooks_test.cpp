/*
 * Exercises the points where a client takes part in macro handling: supplying or finishing
 * definitions, deciding on an expansion, hearing of uses and reading header names after an import.
 * The tests install callbacks on the engine, define macros through the fixture and then read
 * tokens, so that the callbacks run in the middle of expansion. Callbacks have to be set after the
 * engine is made, since a new engine starts without them.
 */
#include "macro_fixture.h"

#include <vector>

namespace {

class client_hooks_test : public macro_fixture {
protected:
    // The callbacks are lambdas without captures, so what they share with a test has to be static.
    // Static values outlive a test, which is why each test sets or clears what it uses.
    static inline macro_def* deferred_answer = nullptr;
    static inline std::vector<unsigned> lazy_cookies;
};

TEST_F(client_hooks_test, deferred_definitions_are_asked_for_on_first_use)
{
    ASSERT_TRUE(define("SOURCE 5"));
    deferred_answer = node("SOURCE")->value.macro;
    internals()->callbacks.deferred_macro = [](cpp_engine*, location_t, ident_node*) { return deferred_answer; };
    // A user macro with a null definition is one still to be asked for. The client's answer
    // becomes its meaning, and a null answer turns the name back into a plain one.
    for (const char* name : {"D", "NONE"}) {
        node_set_type(node(name), NODE_USER_MACRO);
        node(name)->value.macro = nullptr;
    }
    EXPECT_EQ(expand("D"), "5");
    deferred_answer = nullptr;
    EXPECT_EQ(expand("NONE"), "NONE");
    EXPECT_EQ(node_type(node("NONE")), NODE_PLAIN);
}

TEST_F(client_hooks_test, lazy_definitions_are_finished_once)
{
    lazy_cookies.clear();
    internals()->callbacks.lazy_macro = [](cpp_engine*, macro_def*, unsigned cookie) {
        lazy_cookies.push_back(cookie);
    };
    ASSERT_TRUE(define("L 3"));
    cpp_set_lazy_definition(engine, node("L"), 4);
    EXPECT_EQ(expand("L L"), "3 3");
    // "L L" uses the macro twice, yet the cookie arrives once: the first use resets lazy to 0, so
    // the second finds a finished definition.
    EXPECT_EQ(lazy_cookies, std::vector<unsigned>{4});
    EXPECT_EQ(node("L")->value.macro->lazy, 0);
}

TEST_F(client_hooks_test, conditional_macros_expand_only_when_the_client_says)
{
    ASSERT_TRUE(define("vector 1"));
    node_add_flags(node("vector"), NF_CONDITIONAL);
    EXPECT_EQ(expand("vector"), "vector");
    // The callback runs before the name is replaced, so looking ahead by 0 gives the token right
    // after it. The first "vector" is followed by 2 and expands to 1; the second is followed by
    // "x", gets null and stays a name.
    internals()->callbacks.macro_to_expand = [](cpp_engine* e, const pp_token* name) -> ident_node* {
        const pp_token* next = cpp_look_ahead(e, 0);
        return next->kind == CPP_NUMBER ? name->value.ident.node : nullptr;
    };
    EXPECT_EQ(expand("vector 2 vector x"), "1 2 vector x");
}

TEST_F(client_hooks_test, expansions_from_system_headers_are_known)
{
    push_text("S 1");
    // The mark must be on the buffer before the definition is parsed. The fixture's define()
    // pushes its own buffer and leaves no room for that, so its steps are repeated here.
    internals()->buffer->sysp = 1;
    _cpp_normalize_line(engine);
    engine->in_directive = 1;
    const pp_token* name = _cpp_lex_token(engine);
    ASSERT_TRUE(_cpp_parse_macro_definition(engine, name->value.ident.node));
    engine->in_directive = 0;
    pop_source_buffer(engine);
    ASSERT_TRUE(define("U 2"));

    push_text("S U");
    EXPECT_FALSE(cpp_in_system_macro(engine));
    const pp_token* token = cpp_next_token(engine);
    while (token->kind == CPP_PADDING)
        token = cpp_next_token(engine);
    // The answer follows the token read last: true for the 1 that came from S, false again once
    // the 2 from U arrives.
    EXPECT_TRUE(cpp_in_system_macro(engine));
    do
        token = cpp_next_token(engine);
    while (token->kind == CPP_PADDING);
    EXPECT_FALSE(cpp_in_system_macro(engine));
    while (token->kind != CPP_EOF)
        token = cpp_next_token(engine);
}

TEST_F(client_hooks_test, scanning_to_the_end_expands_nothing)
{
    static unsigned uses = 0;
    internals()->callbacks.on_macro_used = [](cpp_engine*, location_t, ident_node*) { ++uses; };
    ASSERT_TRUE(define("A 1"));
    push_text("A A A");
    cpp_scan_to_end(engine);
    EXPECT_EQ(uses, 0u);
    // Expansion is switched off just for the scan; left off, later macros would stay names.
    EXPECT_EQ(internals()->state.no_expansion, 0);
    EXPECT_EQ(cpp_next_token(engine)->kind, CPP_EOF);
}

}  // namespace

namespace {

class header_unit_name_test : public macro_fixture {
protected:
    // The token after a module import keyword, with the header lookup off.
    std::string header_after_import(const std::string& text)
    {
        // The countdown has to be running before the first token is lexed, since it makes the
        // lexer try a header name. Reading that name brings it to 0, which the test checks at the
        // end.
        internals()->state.header_name_countdown = 1 + 16;
        push_text(text);
        const pp_token* token = cpp_next_token(engine);
        std::string out = token->kind == CPP_HEADER_NAME ? "header " : "other ";
        out.append(reinterpret_cast<const char*>(token->value.literal.text), token->value.literal.length);
        pop_source_buffer(engine);
        return out;
    }
};

TEST_F(header_unit_name_test, header_names_become_relative_paths)
{
    // A name without a leading "/" or "./" gets "./" in front, in quotes and angle brackets alike.
    // Absolute and already relative names stay as they are.
    EXPECT_EQ(header_after_import("\"foo.h\""), "header ./foo.h");
    EXPECT_EQ(header_after_import("\"/abs/foo.h\""), "header /abs/foo.h");
    EXPECT_EQ(header_after_import("\"./foo.h\""), "header ./foo.h");
    EXPECT_EQ(header_after_import("<sys/x.h>"), "header ./sys/x.h");
    EXPECT_EQ(internals()->state.header_name_countdown, 0);
}

}  // namespace
