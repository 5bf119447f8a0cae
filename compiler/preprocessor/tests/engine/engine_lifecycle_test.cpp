/*
 * Follows an engine from its creation to its release. The language table fills the options,
 * cpp_after_options() then settles those that depend on one another, cpp_wrap_up() pops the
 * buffers and writes dependency rules, and cpp_free_engine() gives back what the engine holds.
 * Tests that free the engine themselves set the fixture's pointer to null, so that it is not freed
 * twice. An identifier pool supplied by the client outlives the engine and is destroyed by the
 * test.
 */
#include "buffers/buffers.h"
#include "engine/language_table.h"
#include "identifiers/identifier_table.h"
#include "engine_fixture.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/deps.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"

#include <cstdio>
#include <string>

#include <cstring>

namespace {

using engine_lifecycle = engine_fixture;

TEST_F(engine_lifecycle, new_engine_takes_its_language_row)
{
    struct {
        cpp_language language;
        // The columns of the rows below follow this order: the first row, 1, 0, 0, 0, 1, 0, means
        // trigraphs and strict ISO mode on and the rest off.
        unsigned char trigraphs, digraphs, is_cxx, is_c99, iso_strict, va_opt;
    } const cases[] = {
        {LANG_ISO_C89, 1, 0, 0, 0, 1, 0},   {LANG_ISO_C94, 1, 1, 0, 0, 1, 0},   {LANG_VAM_C99, 0, 1, 0, 1, 0, 1},
        {LANG_ISO_CXX17, 0, 1, 1, 1, 1, 0}, {LANG_VAM_CXX23, 0, 1, 1, 1, 0, 1}, {LANG_ASSEMBLER, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Names the language in a failure, which the line number alone would not tell inside the
        // loop.
        SCOPED_TRACE(c.language);
        make_engine(c.language);
        const cpp_option_set& o = engine->options;
        EXPECT_EQ(o.lang, c.language);
        EXPECT_EQ(o.trigraphs, c.trigraphs);
        EXPECT_EQ(o.digraphs, c.digraphs);
        EXPECT_EQ(o.is_cxx, c.is_cxx);
        EXPECT_EQ(o.is_c99, c.is_c99);
        EXPECT_EQ(o.iso_strict, c.iso_strict);
        EXPECT_EQ(o.va_opt, c.va_opt);
    }
}

TEST_F(engine_lifecycle, every_language_row_is_copied_whole)
{
    // A single engine serves the whole loop, so each selection has to overwrite the options of the
    // language before; a column left out would show up as a stale value.
    make_engine(LANG_VAM_C89);
    for (int language = 0; language < CPP_LANGUAGE_COUNT; ++language) {
        const char* columns = cpp_language_row(cpp_language(language)).columns;
        cpp_select_language(engine, cpp_language(language));
        const cpp_option_set& o = engine->options;
        // The order must match the columns of the table, since the loop below pairs them by index.
        // A new column needs its field at the same place here.
        const unsigned char fields[] = {o.is_c99,
                                        o.is_cxx,
                                        o.ext_numbers,
                                        o.ucn_identifiers,
                                        o.c11_name_chars,
                                        o.xid_name_chars,
                                        o.iso_strict,
                                        o.digraphs,
                                        o.unicode_literals,
                                        o.raw_strings,
                                        o.literal_suffixes,
                                        o.binary_literals,
                                        o.digit_separators,
                                        o.trigraphs,
                                        o.u8_char_literals,
                                        o.va_opt,
                                        o.scope_token,
                                        o.decimal_float_literals,
                                        o.size_suffix,
                                        o.elifdef,
                                        o.warning_directive,
                                        o.delimited_escapes,
                                        o.true_false_in_if};
        for (unsigned column = 0; column < LANGUAGE_COLUMNS; ++column)
            EXPECT_EQ(fields[column], columns[column] - '0') << "language " << language << " column " << column;
    }
    // The loop above only compares the options with the table, so a wrong table would pass. This
    // pins the contents of one row; its first zero, after thirteen ones, is the trigraphs column.
    EXPECT_STREQ(cpp_language_row(LANG_ISO_CXX17).columns, "11111111111110101000001");
}

TEST_F(engine_lifecycle, new_engine_defaults)
{
    make_engine(LANG_VAM_C17);
    const cpp_option_set& o = engine->options;
    EXPECT_EQ(o.drop_comments, 1);
    EXPECT_EQ(o.max_include_depth, 200u);
    // The 2 means undecided; cpp_after_options() replaces it with 0 or 1.
    EXPECT_EQ(o.warn_trigraphs, 2);
    EXPECT_EQ(o.track_expansion, 2);
    EXPECT_EQ(o.warn_c90_c99, -1);
    EXPECT_EQ(o.warn_c11_c2x, -1);
    EXPECT_EQ(o.warn_date_time, 0);
    EXPECT_EQ(o.line_comments, 0);
    EXPECT_EQ(o.precision, 64u);
    EXPECT_EQ(o.char_precision, 8u);
    EXPECT_EQ(o.wchar_precision, 32u);
    EXPECT_EQ(o.unsigned_char, 0);
    EXPECT_EQ(o.big_endian, 1);
    EXPECT_STREQ(o.exec_charset, "UTF-8");
    EXPECT_STREQ(o.input_charset, "UTF-8");
    EXPECT_EQ(o.wide_exec_charset, nullptr);
    EXPECT_EQ(o.main_search, 0);

    cpp_engine_internals* in = internals();
    EXPECT_EQ(in->state.keep_comments, 0);
    EXPECT_EQ(in->paste_guard.kind, CPP_PADDING);
    EXPECT_EQ(in->paste_guard.value.source, nullptr);
    EXPECT_EQ(in->end_arg.kind, CPP_EOF);
    // Room for 250 tokens in the first run; the three checks after it show that reading starts at
    // its first token.
    EXPECT_EQ(in->base_run.limit - in->base_run.base, 250);
    EXPECT_EQ(engine->cur_run, &in->base_run);
    EXPECT_EQ(engine->cur_token, in->base_run.base);
    EXPECT_EQ(engine->cur_run_first, in->base_run.base);
    EXPECT_EQ(in->context, &in->base_context);
    ASSERT_NE(in->aligned_pool, nullptr);
    EXPECT_EQ(in->aligned_pool->limit - in->aligned_pool->base, 8000);
    EXPECT_EQ(in->source_time, -1);
    // Compares the record size the library was built with to the one seen here; if they differed,
    // the two sides would disagree on where each token lies.
    EXPECT_EQ(cpp_token_record_size, sizeof(pp_token));
    // No pool was passed in, so the engine made one and has to free it itself.
    EXPECT_EQ(in->owns_identifiers, 1);
    EXPECT_NE(engine->identifiers, nullptr);
}

TEST_F(engine_lifecycle, undecided_trigraph_warnings_follow_trigraphs)
{
    make_engine(LANG_ISO_C99);
    cpp_after_options(engine);
    // Trigraphs are on in this language, so there is nothing to warn about; the next case has them
    // off and gets the warning.
    EXPECT_EQ(engine->options.warn_trigraphs, 0);

    make_engine(LANG_VAM_C99);
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.warn_trigraphs, 1);

    make_engine(LANG_ISO_C99);
    // Traditional mode turns trigraphs off, yet the warning must stay off too, so it does not
    // simply mirror the final value of that option.
    engine->options.traditional = 1;
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.trigraphs, 0);
    EXPECT_EQ(engine->options.warn_trigraphs, 0);
}

TEST_F(engine_lifecycle, preprocessed_input_turns_traditional_and_expansion_off)
{
    make_engine(LANG_VAM_C17);
    engine->options.preprocessed_input = 1;
    engine->options.traditional = 1;
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.traditional, 0);
    // Preprocessed input has had its macros expanded already, and doing it again could change the
    // text.
    EXPECT_EQ(internals()->state.no_expansion, 1);
    EXPECT_EQ(engine->options.trigraphs, 0);

    make_engine(LANG_ISO_C99);
    engine->options.preprocessed_input = 1;
    // Output of a directives-only pass still contains unexpanded macros, so with both options set
    // expansion has to stay on.
    engine->options.directives_only = 1;
    engine->options.traditional = 1;
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.traditional, 0);
    EXPECT_EQ(internals()->state.no_expansion, 0);
    // This language starts with trigraphs on. Had traditional mode been looked at before it was
    // cleared, it would have turned them off.
    EXPECT_EQ(engine->options.trigraphs, 1) << "traditional was cleared first";
}

TEST_F(engine_lifecycle, cxx_drops_traditional_warnings)
{
    make_engine(LANG_VAM_CXX98);
    // The option is set after the engine is made and is dropped only when the options are settled;
    // the second half shows that C keeps it.
    engine->options.warn_traditional = 1;
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.warn_traditional, 0);

    make_engine(LANG_VAM_C89);
    engine->options.warn_traditional = 1;
    cpp_after_options(engine);
    EXPECT_EQ(engine->options.warn_traditional, 1);
}

TEST_F(engine_lifecycle, forced_locations_and_hooks)
{
    make_engine(LANG_VAM_C17);
    cpp_force_token_locations(engine, 77);
    EXPECT_EQ(internals()->forced_location, 77u);
    cpp_stop_forcing_token_locations(engine);
    // Zero means that no location is forced, so it cannot itself be used as a forced location.
    EXPECT_EQ(internals()->forced_location, 0u);
    EXPECT_EQ(cpp_get_callbacks(engine), &internals()->callbacks);
    EXPECT_EQ(cpp_main_file_location(engine), 0u);
    // Any distinct address would do, because it is only compared here. It refers to no line maps,
    // so the engine's pointer is set to null again before TearDown() frees the engine.
    line_map_set* maps = reinterpret_cast<line_map_set*>(this);
    cpp_attach_line_maps(engine, maps);
    EXPECT_EQ(engine->line_maps, maps);
    engine->line_maps = nullptr;
}

TEST_F(engine_lifecycle, a_client_pool_is_used_and_not_destroyed)
{
    string_pool* pool = string_pool_create(6);
    // Room for the names the engine enters itself (directives, pragmas,
    // special names).
    pool->alloc_entry = [](string_pool*) -> string_pool_entry* {
        // Static, because the pool still refers to these nodes after the engine is gone. When the
        // 512 are used up the hook answers null.
        static ident_node nodes[512];
        static unsigned used = 0;
        return used < 512 ? &nodes[used++].entry : nullptr;
    };
    engine = cpp_new_engine(LANG_VAM_C17, pool, nullptr);
    EXPECT_EQ(engine->identifiers, pool);
    EXPECT_EQ(pool->user, engine);
    EXPECT_EQ(internals()->owns_identifiers, 0);
    // Freed by hand, so that the pool can be examined without its engine.
    cpp_free_engine(engine);
    engine = nullptr;
    // The flag forbids adding the word, so finding it proves that the engine entered it and that
    // the entry outlived the engine.
    EXPECT_NE(string_pool_lookup(pool, reinterpret_cast<const unsigned char*>("defined"), 7, STRING_POOL_NO_INSERT),
              nullptr);
    string_pool_destroy(pool);
}

TEST_F(engine_lifecycle, a_client_pool_without_a_node_hook_gets_the_engines)
{
    string_pool* pool = string_pool_create(6);
    engine = cpp_new_engine(LANG_VAM_C17, pool, nullptr);
    // The pool came without an allocation hook, so the engine has put in its own.
    EXPECT_EQ(pool->alloc_entry, &alloc_identifier_node);
    ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>("word"), 4);
    EXPECT_EQ(node->bits, 0u);
    // The node lives in the engine's own storage and goes with it, so after the free below the
    // pool is only destroyed and not searched.
    EXPECT_TRUE(obstack_contains(&internals()->node_obstack, node));
    cpp_free_engine(engine);
    engine = nullptr;
    string_pool_destroy(pool);
}

TEST_F(engine_lifecycle, release_frees_everything_the_engine_holds)
{
    make_engine(LANG_VAM_C17);
    cpp_engine_internals* in = internals();
    // Uses malloc() because the engine will release this block, and those attached below, with
    // free(). No check follows the final call: a double free would show as a crash, a leak only in
    // a memory checker.
    auto* text = static_cast<unsigned char*>(malloc(8));
    std::memcpy(text, "x\n", 3);
    // Setting to_free passes ownership of the text to the buffer, so the test must not free it.
    push_source_buffer(engine, text, 2, false)->to_free = text;
    auto* pushed = static_cast<pushed_macro*>(calloc(1, sizeof(pushed_macro)));
    pushed->name = strdup("NAME");
    pushed->definition = strdup("NAME 1\n");
    in->pushed_macros = pushed;
    // Room for two entries but only one filled, so releasing must go by the count or cope with the
    // zeroed second entry.
    in->comments.entries = static_cast<saved_comment*>(calloc(2, sizeof(saved_comment)));
    in->comments.entries[0].text = static_cast<unsigned char*>(malloc(4));
    in->comments.count = 1;
    in->comments.allocated = 2;
    // The base context is part of the engine itself; just the contexts linked behind it are
    // separate blocks.
    in->base_context.next = static_cast<macro_context*>(calloc(1, sizeof(macro_context)));
    in->macro_text = static_cast<unsigned char*>(malloc(16));
    // The request is larger than the 8000 bytes of the default pool and is handed back at once, so
    // the engine holds a released buffer when it is freed.
    cpp_release_pool_buffers(engine, cpp_get_pool_buffer(engine, 20000));
    // A run holds 250 tokens, so 600 need further runs, which have to be freed as well.
    for (int i = 0; i < 600; ++i)
        cpp_temp_token(engine);
    EXPECT_NE(in->base_run.next, nullptr);
    cpp_free_engine(engine);
    engine = nullptr;
}

TEST_F(engine_lifecycle, wrap_up_pops_every_buffer)
{
    make_engine(LANG_VAM_C17);
    // Static storage, and no to_free is set, so the engine reads these arrays but does not own
    // them. The length of 1 passed below leaves out the newline.
    static unsigned char outer[] = "a\n", inner[] = "b\n";
    push_source_buffer(engine, outer, 1, false);
    push_source_buffer(engine, inner, 1, false);
    // One call has to pop both the inner and the outer buffer, and the null stream is allowed.
    cpp_wrap_up(engine, nullptr);
    EXPECT_EQ(internals()->buffer, nullptr);
}

TEST_F(engine_lifecycle, wrap_up_writes_dependency_rules_only_to_a_stream)
{
    make_engine(LANG_VAM_C17);
    // Covers the case with neither rules nor a stream; the second call has rules but nowhere to
    // write them.
    cpp_wrap_up(engine, nullptr);
    internals()->deps = deps_new();
    deps_add_target_name(internals()->deps, "main.o", false);
    deps_add_dep(internals()->deps, "main.c");
    cpp_wrap_up(engine, nullptr);

    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);
    cpp_wrap_up(engine, stream);
    // open_memstream() brings the text and size up to date only on a flush or close, so the stream
    // is closed before they are read. The block then belongs to the caller, hence the free below.
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "main.o: main.c\n");
    std::free(text);
}

}  // namespace
