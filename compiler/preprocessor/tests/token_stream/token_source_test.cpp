/*
 * Drives _cpp_lex_token() and cpp_look_ahead() in two ways. The first fixture writes tokens into
 * the runs by hand and steps back over them, so that the engine replays them, which gives exact
 * control over kinds and flags. The second runs the real lexer over a text with line maps. Peeking
 * must leave its tokens to be read again in order, and lookahead_count says how many are waiting.
 * Module and import lines are recognised by peeking at the token after the keyword.
 */
#include "token_run_fixture.h"

#include "buffers/buffers.h"
#include "diagnostics/line_map.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/pragmas.h"
#include "token_stream/token_stream.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct token_shape {
    pp_token_kind kind;
    const char* text;  // a name's spelling, or a literal's text
    std::uint16_t flags;
};

class token_source : public token_run_fixture {
protected:
    // Puts the tokens into the runs as if lexed ahead, ready to be replayed.
    void lexed_ahead(const std::vector<token_shape>& shapes)
    {
        // Rising locations give each token of a test its own number.
        location_t location = 100;
        for (const token_shape& shape : shapes) {
            if (engine->cur_token == engine->cur_run->limit)
                set_current_token_run(engine, next_token_run(engine->cur_run));
            pp_token token{location++, shape.kind, shape.flags, {}};
            if (shape.kind == CPP_NAME)
                token.value.ident.node = token.value.ident.spelling = name(shape.text);
            else if (shape.text != nullptr)
                token.value.literal = {std::uint32_t(std::strlen(shape.text)),
                                       reinterpret_cast<const unsigned char*>(shape.text)};
            *engine->cur_token++ = token;
        }
        // Stepping back over all of them sets the look-ahead count to their number, and the next
        // read starts with the first.
        step_back_lexed_tokens(engine, unsigned(shapes.size()));
    }

    ident_node* name(const char* text)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    }

    // Replaces the engine made by SetUp() with a C++20 one, so each call in a loop of cases starts
    // from fresh state. The option has to be set before cpp_after_options() runs.
    void module_mode()
    {
        make_engine(LANG_VAM_CXX20);
        engine->options.module_directives = 1;
        cpp_after_options(engine);
    }

    // The second node of a slot is the one put into the token when its line is taken as a control
    // line. Slot 0 goes with export, 1 with module and 2 with import and __import.
    ident_node* handed_on(unsigned slot) { return internals()->module_nodes[slot][1]; }
};

TEST_F(token_source, replays_tokens_lexed_ahead)
{
    lexed_ahead({{CPP_NAME, "a", TF_BOL}, {CPP_PLUS, nullptr, 0}, {CPP_EOF, nullptr, 0}});
    EXPECT_EQ(_cpp_lex_token(engine)->value.ident.node, name("a"));
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_PLUS);
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_EOF);
    EXPECT_EQ(internals()->lookahead_count, 0u);
}

TEST_F(token_source, skipped_groups_give_only_eof)
{
    lexed_ahead({{CPP_NAME, "a", TF_BOL}, {CPP_NAME, "b", 0}, {CPP_HASH, nullptr, TF_BOL}, {CPP_EOF, nullptr, 0}});
    engine->skipping = true;
    // Raised by hand so that its clearing by the skipped tokens can be seen.
    internals()->guard_valid = 1;
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_EOF);
    EXPECT_EQ(internals()->guard_valid, 0);
    engine->skipping = false;
}

TEST_F(token_source, hash_while_looking_for_arguments_is_a_token)
{
    lexed_ahead({{CPP_HASH, nullptr, TF_BOL}, {CPP_HASH, nullptr, TF_BOL}});
    // In this state a hash at the start of a line is handed to the caller instead of starting a
    // directive.
    internals()->state.collecting_args = 1;
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_HASH);
    internals()->state.deferred_pragma_mode = 1;
    EXPECT_EQ(_cpp_lex_token(engine), &internals()->directive_result);
}

TEST_F(token_source, first_tokens_report_line_changes)
{
    // Static because the callback is a plain function pointer and cannot capture; cleared because
    // it would keep its entries if the test were repeated.
    static std::vector<std::pair<const pp_token*, int>> calls;
    calls.clear();
    internals()->callbacks.on_line_change = [](cpp_engine*, const pp_token* first, int collecting) {
        calls.emplace_back(first, collecting);
    };
    lexed_ahead({{CPP_NAME, "a", TF_BOL}, {CPP_NAME, "b", 0}, {CPP_NAME, "c", TF_BOL}, {CPP_EOF, nullptr, TF_BOL}});
    internals()->state.collecting_args = 2;
    const pp_token* first = _cpp_lex_token(engine);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, first);
    EXPECT_EQ(calls[0].second, 2);
    // After a has been read, index 0 is b and index 1 is c. c starts a line, yet its report has to
    // wait until it is really read.
    EXPECT_EQ(cpp_look_ahead(engine, 1)->value.ident.node, name("c"));
    EXPECT_EQ(calls.size(), 1u) << "peeking reports nothing";
    // The callback must still be installed after the peek, or the read of c below would go
    // unreported.
    EXPECT_NE(internals()->callbacks.on_line_change, nullptr);
    _cpp_lex_token(engine);
    _cpp_lex_token(engine);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(token_source, look_ahead_does_not_consume)
{
    lexed_ahead({{CPP_NAME, "a", 0}, {CPP_NAME, "b", 0}, {CPP_NAME, "c", 0}, {CPP_EOF, nullptr, 0}});
    EXPECT_EQ(cpp_look_ahead(engine, 0)->value.ident.node, name("a"));
    EXPECT_EQ(cpp_look_ahead(engine, 2)->value.ident.node, name("c"));
    // Only four tokens exist, so the peek ends at EOF and returns it, however far ahead was asked
    // for.
    EXPECT_EQ(cpp_look_ahead(engine, 10)->kind, CPP_EOF) << "peeking stops at the end";
    EXPECT_EQ(internals()->lookahead_count, 4u);
    // Peeking raises no lasting hold on the runs: the depth is back at zero once it returns.
    EXPECT_EQ(internals()->keep_tokens_depth, 0u);
    EXPECT_EQ(_cpp_lex_token(engine)->value.ident.node, name("a"));
}

TEST_F(token_source, look_ahead_starts_in_the_pending_contexts)
{
    lexed_ahead({{CPP_NAME, "lexed", 0}, {CPP_EOF, nullptr, 0}});
    const pp_token by_value[2] = {{1, CPP_PLUS, 0, {}}, {2, CPP_MINUS, 0, {}}};
    const pp_token pointed{3, CPP_MULT, 0, {}};
    const pp_token* pointers[1] = {&pointed};
    // Builds a chain from inner to outer to the base context, one holding tokens by value and one
    // holding pointers, so that both kinds of storage are counted and walked.
    macro_context outer{};
    outer.storage_kind = CONTEXT_TOKEN_POINTERS;
    outer.span.ptrs = {pointers, pointers + 1};
    outer.prev = &internals()->base_context;
    macro_context inner{};
    inner.storage_kind = CONTEXT_TOKENS;
    inner.span.tokens = {by_value, by_value + 2};
    inner.prev = &outer;
    internals()->context = &inner;
    EXPECT_EQ(_cpp_remaining_tokens_num_in_context(&inner), 2u);
    EXPECT_EQ(_cpp_remaining_tokens_num_in_context(&outer), 1u);
    // Indexes 0 and 1 fall in inner, 2 in outer, and 3 goes past both to the tokens in the runs.
    // The addresses match because the context's own tokens are returned, not copies.
    EXPECT_EQ(cpp_look_ahead(engine, 1), &by_value[1]);
    EXPECT_EQ(cpp_look_ahead(engine, 2), &pointed);
    EXPECT_EQ(cpp_look_ahead(engine, 3)->value.ident.node, name("lexed"));
    // Both contexts are locals, so the engine must stop pointing at them before the test ends.
    internals()->context = &internals()->base_context;
}

TEST_F(token_source, export_module_line_becomes_a_control_line)
{
    module_mode();
    lexed_ahead({{CPP_NAME, "export", TF_BOL},
                 {CPP_NAME, "module", 0},
                 {CPP_NAME, "part", 0},
                 {CPP_SEMICOLON, nullptr, 0},
                 {CPP_EOF, nullptr, 0}});
    pp_token* first = _cpp_lex_token(engine);
    // The names are swapped for the engine's own nodes and marked against expansion, so that a
    // macro called module or export cannot change the line.
    EXPECT_EQ(first->value.ident.node, handed_on(0));
    EXPECT_TRUE(first->flags & TF_NO_EXPAND);
    EXPECT_EQ(internals()->state.deferred_pragma_mode, 1);
    EXPECT_EQ(internals()->state.header_name_countdown, 0);
    // One of five tokens has been read. The keyword after export was looked at to decide and then
    // given back, but it has already been swapped, as the next read shows.
    EXPECT_EQ(internals()->lookahead_count, 4u);
    pp_token* keyword = _cpp_lex_token(engine);
    EXPECT_EQ(keyword->value.ident.node, handed_on(1));
    EXPECT_TRUE(keyword->flags & TF_NO_EXPAND);
    EXPECT_EQ(_cpp_lex_token(engine)->value.ident.node, name("part"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(token_source, export_of_another_word_is_no_control_line)
{
    module_mode();
    lexed_ahead({{CPP_NAME, "export", TF_BOL}, {CPP_NAME, "thing", 0}, {CPP_EOF, nullptr, 0}});
    pp_token* first = _cpp_lex_token(engine);
    EXPECT_EQ(first->value.ident.node, name("export"));
    // Nothing may change on a line that does not qualify, neither the node nor the flags.
    EXPECT_FALSE(first->flags & TF_NO_EXPAND);
    EXPECT_EQ(internals()->state.deferred_pragma_mode, 0);
    EXPECT_EQ(internals()->lookahead_count, 2u) << "the peeked token is given back";
    EXPECT_EQ(_cpp_lex_token(engine)->value.ident.node, name("thing"));
}

TEST_F(token_source, imports_count_down_to_header_names)
{
    // A ready header name or a colon after the keyword gives a countdown of 2, and a string or an
    // opening < gives 18. All four lines qualify.
    struct {
        const char* word;
        token_shape next;
        bool preprocessed;
        unsigned countdown;
    } const cases[] = {
        {"import", {CPP_HEADER_NAME, "<vector>", 0}, false, 2},
        {"import", {CPP_STRING, "\"mod.h\"", 0}, true, 18},
        {"__import", {CPP_LESS, nullptr, 0}, false, 18},
        {"import", {CPP_COLON, nullptr, 0}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        module_mode();
        engine->options.preprocessed_input = c.preprocessed;
        lexed_ahead({{CPP_NAME, c.word, TF_BOL}, c.next, {CPP_EOF, nullptr, 0}});
        pp_token* first = _cpp_lex_token(engine);
        EXPECT_EQ(first->value.ident.node, handed_on(2));
        EXPECT_EQ(internals()->state.header_name_countdown, c.countdown);
        EXPECT_EQ(internals()->state.angle_headers_ok, 1);
        // Preprocessed input has had its macros expanded already, so expansion is turned off for
        // it; otherwise the line may still expand.
        EXPECT_EQ(internals()->state.pragma_expands, !c.preprocessed);
        EXPECT_EQ(internals()->state.no_expansion, c.preprocessed ? 1 : 0);
    }
}

TEST_F(token_source, lines_that_do_not_qualify)
{
    // The raw string is a CPP_STRING just like "mod.h" above, so the kind alone cannot decide and
    // the text has to be looked at.
    struct {
        const char* word;
        token_shape next;
    } const cases[] = {
        {"import", {CPP_STRING, "R\"(x)\"", 0}},
        {"import", {CPP_SEMICOLON, nullptr, 0}},
        {"module", {CPP_LESS, nullptr, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        module_mode();
        lexed_ahead({{CPP_NAME, c.word, TF_BOL}, c.next, {CPP_EOF, nullptr, 0}});
        pp_token* first = _cpp_lex_token(engine);
        EXPECT_EQ(first->value.ident.node, name(c.word));
        EXPECT_EQ(internals()->state.deferred_pragma_mode, 0);
        EXPECT_EQ(internals()->state.angle_headers_ok, 0);
        // Keyword read, two tokens left: the rejected look at the next token took nothing away.
        EXPECT_EQ(internals()->lookahead_count, 2u);
    }
}

TEST_F(token_source, module_line_in_an_included_file)
{
    line_map_set maps{};
    line_map_set_init(&maps, 1);
    maps.allocation_size_hook = linemap_exact_allocation_size;
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "main.cc", 1);
    linemap_begin_line(&maps, 3, 80);
    // Entered without leaving main.cc, which makes part.h an included file when the module line is
    // read.
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "part.h", 1);
    linemap_begin_line(&maps, 1, 80);
    module_mode();
    // This has to follow module_mode(), since that makes a new engine that was given no line maps.
    engine->line_maps = &maps;
    lexed_ahead({{CPP_NAME, "module", TF_BOL}, {CPP_NAME, "m", 0}, {CPP_SEMICOLON, nullptr, 0}});
    pp_token* first = _cpp_lex_token(engine);
    // The error does not stop the line from being treated as a control line.
    EXPECT_EQ(first->value.ident.node, handed_on(1));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "module control-line cannot be in included file");
    // The maps are local and released next, so the engine lets go of them first.
    engine->line_maps = nullptr;
    linemap_release(&maps);
    linemap_free_storage(&maps);
}

// The real lexer over one text, with line maps of one file.
class lexed_source : public engine_fixture {
protected:
    void SetUp() override
    {
        // The maps are filled before the engine is made because make_engine() takes them.
        engine_fixture::SetUp();
        line_map_set_init(&maps, 1);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, "stream.c", 1);
        linemap_begin_line(&maps, 1, 100);
        make_engine(LANG_VAM_C17, &maps);
        cpp_after_options(engine);
    }

    void TearDown() override
    {
        // The engine goes first, as it still refers to the maps that are released after it.
        engine_fixture::TearDown();
        engine = nullptr;
        linemap_release(&maps);
        linemap_free_storage(&maps);
    }

    void open(const std::string& source)
    {
        // The buffer is read in place, so the text lives in a member and not in a local. The added
        // newline lies just past the size that is passed on, where the lexer finds the end of the
        // last line.
        text = source + '\n';
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text.data()), source.size(), false);
    }

    line_map_set maps{};
    std::string text;
};

TEST_F(lexed_source, peeking_far_ahead_on_one_line_crosses_runs)
{
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += "t" + std::to_string(i) + " ";
    open(line);
    // A run holds 250 tokens, so t299 lies in the second run although the whole line was peeked in
    // one call.
    EXPECT_STREQ(node_name(cpp_look_ahead(engine, 299)->value.ident.node), "t299");
    EXPECT_NE(internals()->base_run.next, nullptr);
    EXPECT_EQ(internals()->lookahead_count, 300u);
    // The locations seen while peeking are kept to prove that reading returns the same tokens, not
    // ones lexed anew.
    std::vector<location_t> peeked;
    for (int i = 0; i < 300; ++i)
        peeked.push_back(cpp_look_ahead(engine, i)->location);
    for (int i = 0; i < 300; ++i) {
        const pp_token* token = _cpp_lex_token(engine);
        ASSERT_EQ(token->kind, CPP_NAME);
        EXPECT_EQ(node_name(token->value.ident.node), "t" + std::to_string(i));
        EXPECT_EQ(token->location, peeked[i]) << i;
    }
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_EOF);
    EXPECT_EQ(engine->cur_run_first, engine->cur_run->base);
}

TEST_F(lexed_source, skipped_lines_give_only_eof)
{
    open("a b\nc ;\n");
    engine->skipping = true;
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_EOF);
    engine->skipping = false;
}

TEST_F(lexed_source, hash_at_a_line_start_while_looking_for_arguments)
{
    open("f\n#x\n");
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_NAME);
    // Set only after f has been read, as if f were a macro name whose opening parenthesis is being
    // looked for.
    internals()->state.collecting_args = 1;
    const pp_token* hash = _cpp_lex_token(engine);
    EXPECT_EQ(hash->kind, CPP_HASH);
    EXPECT_TRUE(hash->flags & TF_BOL);
    internals()->state.collecting_args = 0;
}

// A directive met while peeking leaves its own tokens in the runs; the
// tokens peeked before and after it are still given back in order.
TEST_F(lexed_source, peeking_past_a_directive_line)
{
    open("a\n#define X 1\nb c");
    const auto word = [](const pp_token* token) {
        if (token->kind != CPP_NAME)
            return "kind " + std::to_string(token->kind);
        return std::string(node_name(token->value.ident.node));
    };
    // The farthest token is asked for first, so this one call has to run through the #define line;
    // the nearer peek then finds its token waiting.
    EXPECT_EQ(word(cpp_look_ahead(engine, 2)), "c");
    EXPECT_EQ(word(cpp_look_ahead(engine, 1)), "b");
    // Only a, b and c count as waiting. The directive's tokens lie between them in the runs but
    // are not given back.
    EXPECT_EQ(internals()->lookahead_count, 3u);
    for (const char* expected : {"a", "b", "c"})
        EXPECT_EQ(word(_cpp_lex_token(engine)), expected);
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_EOF);
    // The directive was carried out while peeking, so X is defined.
    EXPECT_TRUE(cpp_defined(engine, reinterpret_cast<const unsigned char*>("X"), 1));
}

// Peeking stops at a deferred pragma, which then comes out in its place
// followed by the rest of its line.
TEST_F(lexed_source, peeking_stops_at_a_deferred_pragma)
{
    cpp_add_deferred_pragma(engine, nullptr, "mark", 7, false, false);
    open("#pragma mark x\nb");
    const pp_token* pragma = cpp_look_ahead(engine, 3);
    ASSERT_EQ(pragma->kind, CPP_PRAGMA);
    EXPECT_EQ(pragma->value.pragma_number, 7u);
    EXPECT_EQ(internals()->lookahead_count, 1u);
    const pp_token* again = _cpp_lex_token(engine);
    ASSERT_EQ(again->kind, CPP_PRAGMA);
    EXPECT_EQ(again->value.pragma_number, 7u);
    const pp_token* rest = _cpp_lex_token(engine);
    ASSERT_EQ(rest->kind, CPP_NAME);
    EXPECT_STREQ(node_name(rest->value.ident.node), "x");
    EXPECT_EQ(_cpp_lex_token(engine)->kind, CPP_PRAGMA_EOL);
}

}  // namespace
