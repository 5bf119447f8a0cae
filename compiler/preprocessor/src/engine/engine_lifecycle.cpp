/*
 * Creates, configures, winds up and frees a preprocessing engine. cpp_new_engine builds it with
 * the chosen language's flags and the default options. The caller may then change options, after
 * which cpp_after_options settles those that depend on one another and cpp_define_builtins adds
 * the predefined macros. cpp_wrap_up produces the closing reports while the engine still exists,
 * and cpp_free_engine releases it. Nearly all working state lives in the internals block that the
 * engine points to.
 */
#include "preprocessor/engine.h"

#include "buffers/buffers.h"
#include "diagnostics/charset_conversion.h"
#include "diagnostics/cpp_diagnostics.h"
#include "directives/directives.h"
#include "engine/standard_macros.h"
#include "expressions/expressions.h"
#include "files/files.h"
#include "identifiers/identifier_table.h"
#include "identifiers/special_names.h"
#include "lines/trigraphs.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"
#include "pragmas/pragmas.h"
#include "preprocessor/deps.h"
#include "preprocessor/pool_storage.h"
#include "support/alloc_or_exit.h"
#include "token_stream/token_runs.h"

#include <cstdlib>
#include <libintl.h>

namespace {

constexpr unsigned DEPENDENCY_WRAP_COLUMN = 72;
const char MESSAGE_CATALOGUE[] = "tessivo";
const char LOCALE_DIRECTORY[] = "/usr/share/locale";

// The flag is static, so only the first engine created in the process does this work; later ones
// return at once.
void set_up_process_once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    init_trigraph_map();
    bindtextdomain(MESSAGE_CATALOGUE, LOCALE_DIRECTORY);
}

// Sets only the options whose default is not zero, plus the character sets. The rest rely on the
// zeroed memory from cpp_new_engine or on the language table, which writes none of the fields set
// here.
void set_default_options(cpp_option_set& options)
{
    options.drop_comments = 1;
    options.drop_comments_in_macros = 1;
    options.max_include_depth = 200;
    options.named_operators = 1;
    // 2 stands for undecided; cpp_after_options replaces it with 0 or 1 once the trigraphs option
    // is final.
    options.warn_trigraphs = 2;
    options.warn_endif_text = 1;
    options.warn_deprecated = 1;
    options.dollars_in_names = 1;
    options.warn_dollars = 1;
    options.warn_variadic = 1;
    options.warn_builtin_redefined = 1;
    options.track_expansion = 2;
    options.normalization_level = 1;
    options.warn_suffix_space = 1;
    options.canonical_system_headers = 1;
    options.ext_number_suffixes = 1;
    options.warn_multichar = 1;
    options.warn_c90_c99 = -1;
    options.warn_c11_c2x = -1;
    options.bidi_level = 1;
    options.warn_unicode = 1;
    options.precision = 64;
    options.char_precision = 8;
    options.int_precision = 32;
    options.wchar_precision = 32;
    options.unsigned_wchar = 1;
    options.unsigned_utf8_char = 1;
    options.big_endian = 1;
    options.exec_charset = cpp_default_input_charset();
    options.input_charset = cpp_default_input_charset();
    options.wide_exec_charset = nullptr;
}

void pop_all_buffers(cpp_engine* engine)
{
    while (cpp_internals(engine)->buffer != nullptr)
        pop_source_buffer(engine);
}

// An engine freed in the middle of an expansion releases what its open
// contexts hold.
void pop_open_contexts(cpp_engine* engine)
{
    // base_context is embedded in the internals block and ends the chain, so it is recognised by
    // its address and is not popped.
    while (cpp_internals(engine)->context != &cpp_internals(engine)->base_context)
        _cpp_pop_context(engine);
}

void free_saved_comments(cpp_engine_internals* in)
{
    for (int i = 0; i < in->comments.count; ++i)
        std::free(in->comments.entries[i].text);
    std::free(in->comments.entries);
    in->comments.entries = nullptr;
    in->comments.count = in->comments.allocated = 0;
}

void free_pushed_macros(cpp_engine_internals* in)
{
    pushed_macro* entry = in->pushed_macros;
    while (entry != nullptr) {
        // The link has to be read before the entry that holds it is freed.
        pushed_macro* next = entry->next;
        std::free(entry->name);
        std::free(entry->definition);
        std::free(entry);
        entry = next;
    }
    in->pushed_macros = nullptr;
}

}  // namespace

// The caller owns the returned engine and gives it back to cpp_free_engine. line_maps is stored as
// a bare pointer and is not freed with the engine, so it must stay valid while the engine uses it.
cpp_engine* cpp_new_engine(cpp_language language, string_pool* identifiers, line_map_set* line_maps)
{
    set_up_process_once();
    cpp_token_record_size = sizeof(pp_token);

    // Both blocks start zeroed, and later code counts on it: options not set below are off, and
    // there is no current buffer, saved comment or pushed macro.
    auto* engine = static_cast<cpp_engine*>(calloc_or_exit(1, sizeof(cpp_engine)));
    auto* in = static_cast<cpp_engine_internals*>(calloc_or_exit(1, sizeof(cpp_engine_internals)));
    engine->internals = in;
    cpp_select_language(engine, language);
    set_default_options(engine->options);

    engine->line_maps = line_maps;
    // Must follow set_default_options: with drop_comments at 1 this gives 0, whereas the zeroed
    // options would give 1.
    in->state.keep_comments = !engine->options.drop_comments;

    in->paste_guard.kind = CPP_PADDING;
    in->paste_guard.value.source = nullptr;
    in->paste_guard.location = 0;
    // Entry 0 stands for no preceding white space and entry 1 for some. Each padding token points
    // at the source token of the same index inside this block, so the internals must not be moved
    // or copied to another address.
    for (int white = 0; white < 2; ++white) {
        pp_token& source = in->spacing_sources[white];
        source.kind = CPP_PADDING;
        source.flags = white ? TF_PREV_WHITE : 0;
        pp_token& padding = in->spacing_paddings[white];
        padding.kind = CPP_PADDING;
        padding.value.source = &source;
    }
    in->end_arg.kind = CPP_EOF;
    in->end_arg.flags = 0;
    in->end_arg.location = 0;

    // The first token run and the base context are part of the internals block, so they last
    // exactly as long as it does.
    init_token_run(&in->base_run, TOKEN_RUN_SLOTS);
    set_current_token_run(engine, &in->base_run);
    in->context = &in->base_context;

    in->aligned_pool = cpp_get_pool_buffer(engine, 0);
    in->unaligned_pool = cpp_get_pool_buffer(engine, 0);

    in->source_time = -1;
    in->source_time_error = 0;

    _cpp_init_expression_stack(engine);
    obstack_init_sized(&in->buffer_obstack, 0, 0, malloc_or_exit, std::free);
    init_include_tables(engine);
    cpp_init_identifiers(engine, identifiers);
    register_directive_names(engine);
    register_internal_pragmas(engine);
    return engine;
}

void cpp_attach_line_maps(cpp_engine* engine, line_map_set* line_maps) { engine->line_maps = line_maps; }

// Call this once the options have their final values and before relying on them. The order of the
// steps matters, since later ones read what earlier ones changed.
void cpp_after_options(cpp_engine* engine)
{
    cpp_option_set& options = engine->options;
    cpp_engine_internals* in = cpp_internals(engine);
    if (options.is_cxx)
        options.warn_traditional = 0;
    // Preprocessed text is not expanded again, except that directives-only text leaves expansion
    // on. Clearing traditional here also keeps the block further down from switching trigraphs
    // off.
    if (options.preprocessed_input) {
        if (!options.directives_only)
            in->state.no_expansion = 1;
        options.traditional = 0;
    }
    // An undecided warning becomes the opposite of the option: trigraphs 0 gives 1, trigraphs 1
    // gives 0. An explicit 0 or 1 is kept.
    if (options.warn_trigraphs == 2)
        options.warn_trigraphs = !options.trigraphs;
    // Comes after the default is resolved so that traditional mode has the last word on both
    // options.
    if (options.traditional) {
        options.trigraphs = 0;
        options.warn_trigraphs = 0;
    }
    if (options.module_directives)
        cpp_init_module_words(engine);

    // The two tests are independent. C++ can get all three flags, while C with the warning
    // requested gets only the diagnostic ones, without NF_OPERATOR.
    unsigned operator_flags = 0;
    if (options.is_cxx && options.named_operators)
        operator_flags |= NF_OPERATOR;
    if (options.warn_named_operators)
        operator_flags |= NF_DIAGNOSE | NF_WARN_OPERATOR;
    if (operator_flags != 0)
        cpp_mark_named_operators(engine, operator_flags);
}

// The option values are read at this moment to choose the texts, so a language or option changed
// afterwards does not alter macros already defined.
void cpp_define_builtins(cpp_engine* engine, int hosted)
{
    cpp_mark_special_builtins(engine);
    const standard_macro_list macros = cpp_standard_macro_texts(engine, hosted);
    for (unsigned i = 0; i < macros.count; ++i)
        _cpp_define_internal(engine, macros.texts[i]);
}

location_t cpp_main_file_location(cpp_engine* engine) { return cpp_internals(engine)->main_location; }

void cpp_force_token_locations(cpp_engine* engine, location_t location)
{
    cpp_internals(engine)->forced_location = location;
}

// Zero is the idle value, so forcing location 0 is the same as not forcing one.
void cpp_stop_forcing_token_locations(cpp_engine* engine) { cpp_internals(engine)->forced_location = 0; }

cpp_callback_set* cpp_get_callbacks(cpp_engine* engine) { return &cpp_internals(engine)->callbacks; }

// A null dependency_stream skips the dependency output. The engine still has to be freed
// afterwards.
void cpp_wrap_up(cpp_engine* engine, std::FILE* dependency_stream)
{
    if (engine->options.warn_unused_macro)
        cpp_forall_identifiers(engine, warn_if_macro_unused, nullptr);
    pop_all_buffers(engine);
    if (dependency_stream != nullptr)
        deps_emit(engine, dependency_stream, DEPENDENCY_WRAP_COLUMN);
    if (engine->options.list_includes)
        report_include_guards(engine);
}

// Buffers and contexts are unwound first, while the storage behind them still exists. The
// internals block goes near the end because the helpers reach their data through it and because
// base_run and base_context lie inside it; the engine itself goes last.
void cpp_free_engine(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    _cpp_free_expression_stack(engine);
    pop_all_buffers(engine);
    pop_open_contexts(engine);
    std::free(in->trad_out.base);
    in->trad_out = {};
    std::free(in->macro_text);
    in->macro_text = nullptr;
    in->macro_text_size = 0;
    deps_delete(in->deps);
    in->deps = nullptr;
    obstack_release_to(&in->buffer_obstack, nullptr);
    cpp_release_identifiers(engine);
    free_include_tables(engine);
    cpp_close_converters(engine);
    cpp_free_pool_buffers(in->aligned_pool);
    cpp_free_pool_buffers(in->unaligned_pool);
    cpp_free_pool_buffers(in->free_pools);
    // Only the address of the embedded first run is passed; its own record disappears with the
    // internals block.
    free_token_runs(&in->base_run);
    free_contexts_above_base(engine);
    free_saved_comments(in);
    std::free(in->comment_gaps.bounds);
    free_pushed_macros(in);
    std::free(in);
    std::free(engine);
}
