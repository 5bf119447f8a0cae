// Parsing a "#define" line: white space after the name, the parameter list,
// the body with its "#" and "##" forms, and the finished record.

#include "macros/arg_substitution.h"
#include "macros/macro_definition.h"
#include "macros/macro_parsing.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/traditional.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_c_punctuation(unsigned char c)
{
    // strchr also finds the terminating null of its string, so '\0' is ruled out first. '$', '@'
    // and '`' are not in the list.
    return c != '\0' && std::strchr("!\"#%&'()*+,-./:;<=>?[\\]^{|}~", c) != nullptr;
}

// The first body token did not follow white space.
void report_missing_whitespace(cpp_engine* engine, const pp_token* token, cpp_diagnostic_level c90_level)
{
    // With is_c99 set the token's kind and c90_level play no part; the report is pedantic in each
    // case.
    if (engine->options.is_c99) {
        cpp_report_pedantic(engine, CPP_WARN_NONE,
                            engine->options.is_cxx ? "ISO C++11 requires whitespace after the macro name"
                                                   : "ISO C99 requires whitespace after the macro name");
        return;
    }
    // The caller's level holds for "#define X+1", since '+' is ordinary C punctuation. A stray
    // character such as '`', or an Objective-C "@" token, raises it to a pedantic warning.
    cpp_diagnostic_level level = c90_level;
    if (token->kind == CPP_ATSIGN || token->kind == CPP_AT_NAME || token->kind == CPP_OBJC_STRING)
        level = CPP_LEVEL_PEDWARN;
    else if (token->kind == CPP_OTHER && !is_c_punctuation(token->value.literal.text[0]))
        level = CPP_LEVEL_PEDWARN;
    cpp_report(engine, level, "missing whitespace after the macro name");
}

// The record grows in place at the free end of the aligned pool.
macro_def* reserve_record(cpp_engine* engine, std::size_t tokens)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t needed = macro_record_size(tokens);
    // Extending can make aligned_pool another buffer, so a record pointer obtained earlier must be
    // replaced by the one returned here. Nothing is committed yet: the record is only the free
    // space at cur, and another allocation from this pool before the commit would collide with it.
    if (pool_buffer_room(in->aligned_pool) < needed)
        cpp_extend_pool_buffer(engine, &in->aligned_pool, needed);
    return reinterpret_cast<macro_def*>(in->aligned_pool->cur);
}

bool is_word_char(const cpp_engine* engine, unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (c == '$' && engine->options.dollars_in_names);
}

// A parameter's name inside a literal would have been replaced by its
// argument in traditional C.
void check_traditional_stringification(cpp_engine* engine, const macro_def* macro, const pp_token* token)
{
    // The range leaves out the quote at each end of the literal.
    const unsigned char* p = token->value.literal.text + 1;
    const unsigned char* limit = token->value.literal.text + token->value.literal.length - 1;
    while (p < limit) {
        // A digit cannot start a name, so digits are stepped over one at a time. In "1ab c" the
        // words tried are ab and c.
        if (!is_word_char(engine, *p) || (*p >= '0' && *p <= '9')) {
            ++p;
            continue;
        }
        const unsigned char* start = p;
        while (p < limit && is_word_char(engine, *p))
            ++p;
        const auto length = static_cast<std::size_t>(p - start);
        for (unsigned i = 0; i < macro->param_count; ++i) {
            const ident_node* param = macro->params[i];
            // The word inside the literal has no terminator, so the length is compared first and
            // then exactly that many bytes.
            if (param->entry.length == length && std::memcmp(param->entry.text, start, length) == 0) {
                cpp_report_warning(engine, CPP_WARN_TRADITIONAL,
                                   "macro argument \"%s\" would be stringified in traditional C", node_name(param));
                // One warning per literal is enough, even when it holds several parameter names.
                return;
            }
        }
    }
}

// What became of a "#" and the token after it: merged means they share one slot and the count has
// dropped by one, kept means both stay as ordinary tokens (assembler only), and invalid makes the
// definition fail.
enum class hash_operand {
    merged,
    kept,
    invalid
};

// "#" followed by the token: both become one stringifying token in the
// "#"'s slot.
hash_operand merge_stringify(cpp_engine* engine, macro_def* macro, pp_token* token)
{
    // Parameters have already been turned into CPP_MACRO_ARG by take, so a plain name can only
    // qualify here as __VA_OPT__, and only in a variadic macro.
    const bool parameter =
        token->kind == CPP_MACRO_ARG ||
        (macro->variadic && token->kind == CPP_NAME && token->value.ident.node == cpp_internals(engine)->node_va_opt);
    if (!parameter)
        return engine->options.lang == LANG_ASSEMBLER ? hash_operand::kept : hash_operand::invalid;
    pp_token* hash = token - 1;
    // The merged token has to remember two spaces. The one between "#" and the operand moves to
    // TF_SP_PREV_WHITE, which frees TF_PREV_WHITE for the one before the "#". The body text "a #
    // x" therefore ends with both flags set on x.
    std::uint16_t flags = token->flags & static_cast<std::uint16_t>(~TF_PREV_WHITE);
    if (token->flags & TF_PREV_WHITE)
        flags |= TF_SP_PREV_WHITE;
    if (hash->flags & TF_DIGRAPH)
        flags |= TF_SP_DIGRAPH;
    flags |= TF_STRINGIFY | (hash->flags & TF_PREV_WHITE);
    *hash = *token;
    hash->flags = flags;
    // The operand's old slot is given back, and the next token read will overwrite it.
    --macro->count;
    return hash_operand::merged;
}

// What the loop in parse_body does next: read another token, finish the record, or give up and
// return null. The error has been reported by the time failed is returned.
enum class body_step {
    more,
    done,
    failed
};

// The state carried from one body token to the next. following_paste says that the last token was
// a "##", and extra_pastes counts the "##" tokens that could not be folded into a flag on their
// left operand.
struct body_parser {
    cpp_engine* engine;
    vaopt_tracker tracker;
    bool following_paste = false;
    unsigned extra_pastes = 0;

    // Acts on the token in the slot after the count ones.
    body_step take(macro_def* macro)
    {
        pp_token* token = &macro_tokens(macro)[macro->count];
        if (token->kind == CPP_NAME && node_type(token->value.ident.node) == NODE_MACRO_ARG) {
            // Both identifier fields are read before value is rewritten as a macro_arg. The number
            // counts from 1, as save_macro_parameter set it: in f(a, b) the name b becomes
            // argument 2.
            ident_node* spelling = token->value.ident.spelling;
            const std::uint32_t number = token->value.ident.node->value.arg_index;
            token->kind = CPP_MACRO_ARG;
            token->value.macro_arg.number = number;
            token->value.macro_arg.spelling = spelling;
        } else if (engine->options.warn_traditional && macro->param_count != 0 &&
                   (token->kind == CPP_STRING || token->kind == CPP_CHAR)) {
            check_traditional_stringification(engine, macro, token);
        }
        // The token is counted at once. The steps below that do not keep its slot take the count
        // back down.
        ++macro->count;

        // In an object-like macro "#" is an ordinary token. This test comes before the end-of-line
        // test, so a function-like body ending in "#" is reported here, except in assembler.
        if (macro->count > 1 && token[-1].kind == CPP_HASH && macro->function_like) {
            const hash_operand operand = merge_stringify(engine, macro, token);
            if (operand == hash_operand::invalid) {
                cpp_report(engine, CPP_LEVEL_ERROR, "'#' is not followed by a macro parameter");
                return body_step::failed;
            }
            // The merged token now sits one slot earlier, and the checks below must look at it
            // there.
            if (operand == hash_operand::merged)
                --token;
        }
        if (token->kind == CPP_EOF) {
            // The end marker is not part of the body.
            --macro->count;
            // A "__VA_OPT__" right at the end lacks its parenthesis.
            if (vaopt_tracker_update(&tracker, token) == VAOPT_ERROR)
                return body_step::failed;
            if (following_paste) {
                cpp_report(engine, CPP_LEVEL_ERROR, "'##' cannot appear at either end of a macro expansion");
                return body_step::failed;
            }
            if (vaopt_tracker_open(&tracker)) {
                cpp_report_at(engine, CPP_LEVEL_ERROR, tracker.location, "unterminated __VA_OPT__");
                return body_step::failed;
            }
            return body_step::done;
        }
        if (token->kind == CPP_PASTE) {
            if (macro->count == 1) {
                cpp_report(engine, CPP_LEVEL_ERROR, "'##' cannot appear at either end of a macro expansion");
                return body_step::failed;
            }
            if (following_paste) {
                // Only the second and later "##" of a run keep a slot. For "a ## ## b" the first
                // becomes a flag on a, and the second stays with paste_number 1, its index in the
                // body at that moment.
                token->value.paste_number = macro->count - 1;
                ++extra_pastes;
            } else {
                // A single "##" leaves no token behind: its slot is released and the left operand
                // carries the paste flag, along with the digraph and white space needed to spell
                // the "##" again. The count is at least 2 here, so a left operand exists.
                --macro->count;
                pp_token* left = token - 1;
                left->flags |= TF_PASTE_LEFT;
                if (token->flags & TF_DIGRAPH)
                    left->flags |= TF_SP_DIGRAPH;
                if (token->flags & TF_PREV_WHITE)
                    left->flags |= TF_SP_PREV_WHITE;
            }
            following_paste = true;
        } else {
            following_paste = false;
        }
        // The tracker sees each token, even a "##" whose slot was just released. The slot still
        // holds it until the next read.
        return vaopt_tracker_update(&tracker, token) == VAOPT_ERROR ? body_step::failed : body_step::more;
    }
};

// Moves the extra "##" tokens behind the real body, keeping both orders.
void move_extra_pastes_to_end(macro_def* macro)
{
    pp_token* tokens = macro_tokens(macro);
    // "a ## ## b" is stored as a, ##, b and becomes a, b, ##. The partition must be stable because
    // the order of the body tokens is the macro's meaning.
    std::stable_partition(tokens, tokens + macro->count, [](const pp_token& t) { return t.kind != CPP_PASTE; });
    // Tells readers of the record that count also covers the "##" tokens after the real body.
    macro->extra_tokens = 1;
}

// Builds the record; first is the token already read after the name
// (null when the body starts with the next token).
macro_def* parse_body(cpp_engine* engine, const parameter_list& params, ident_node** committed_params,
                      bool function_like, const pp_token* first)
{
    macro_def* macro = new_macro_record(engine, MACRO_TOKENS, reserve_record(engine, 1));
    macro->params = committed_params;
    macro->param_count = static_cast<std::uint16_t>(params.count);
    macro->function_like = function_like;
    macro->variadic = params.variadic;

    body_parser parser{engine, make_vaopt_tracker(engine, nullptr, params.variadic)};
    for (;;) {
        // Room for one more token is secured before each read. The record may move here, so macro
        // and slot are taken afresh on each round.
        macro = reserve_record(engine, macro->count + 1);
        pp_token* slot = &macro_tokens(macro)[macro->count];
        if (first != nullptr) {
            *slot = *first;
            first = nullptr;
        } else {
            scan_token_into(engine, slot);
        }
        const body_step step = parser.take(macro);
        // The record was never committed, so giving up leaves its space free for the next user of
        // the pool.
        if (step == body_step::failed)
            return nullptr;
        if (step == body_step::done)
            break;
    }
    // The space between the name or ")" and the body does not belong to the body.
    if (macro->count != 0)
        macro_tokens(macro)[0].flags &= static_cast<std::uint16_t>(~TF_PREV_WHITE);
    // Only now is the final size known, and the pool gives up exactly that many bytes.
    macro = reinterpret_cast<macro_def*>(cpp_commit_pool_buffer(engine, macro_record_size(macro->count)));
    if (parser.extra_pastes != 0)
        move_extra_pastes_to_end(macro);
    return macro;
}

macro_def* parse_definition(cpp_engine* engine, parameter_list* params)
{
    pp_token first{};
    scan_token_into(engine, &first);
    bool function_like = false;
    const pp_token* body_start = &first;
    // White space decides the form: "#define f (x)" is object-like with the body "(x)", while
    // "#define f(x)" has a parameter list.
    if (first.flags & TF_PREV_WHITE) {
        // object-like; first starts the body
    } else if (first.kind == CPP_OPEN_PAREN) {
        if (!parse_macro_parameters(engine, params))
            return nullptr;
        function_like = true;
        // The "(" and the list are used up, so the body starts with a token not yet read.
        body_start = nullptr;
    } else if (first.kind == CPP_COMMENT) {
        if (engine->options.drop_comments_in_macros)
            report_missing_whitespace(engine, &first, CPP_LEVEL_WARNING);
    } else if (first.kind != CPP_EOF) {
        report_missing_whitespace(engine, &first, CPP_LEVEL_WARNING);
    }
    ident_node** committed = nullptr;
    // The spelling nodes lie at the free end of the same pool where parse_body builds its record.
    // They must be committed first, or the record would overwrite them.
    if (params->count != 0)
        committed = reinterpret_cast<ident_node**>(cpp_commit_pool_buffer(engine, params->count * sizeof(ident_node*)));
    return parse_body(engine, *params, committed, function_like, body_start);
}

}  // namespace

bool _cpp_parse_macro_definition(cpp_engine* engine, ident_node* node)
{
    if (engine->options.traditional) {
        // The text definition restores its own parameters.
        macro_def* macro = trad_define_macro(engine);
        if (macro == nullptr)
            return false;
        install_macro_definition(engine, node, macro);
        return true;
    }
    parameter_list params{};
    macro_def* macro = parse_definition(engine, &params);
    cpp_internals(engine)->state.variadic_names_ok = 0;
    // Runs on failure too, with params.count covering just the parameters that were saved. It must
    // come before the install: in "#define f(f) 1" the node f is still marked as a parameter, and
    // install_macro_definition has to see its old type and value.
    restore_macro_parameters(engine, params.count);
    if (macro == nullptr)
        return false;
    install_macro_definition(engine, node, macro);
    return true;
}
