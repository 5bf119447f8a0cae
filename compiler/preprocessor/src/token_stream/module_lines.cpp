#include "token_stream/token_stream.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "macros/macro_definition.h"
#include "preprocessor/macro_def.h"
#include "token_stream/token_runs.h"

namespace {

enum module_word_slot : unsigned {
    WORD_EXPORT = 0,
    WORD_MODULE = 1,
    WORD_IMPORT = 2,
    WORD_IMPORT_LEGACY = 3
};

// Headers may follow an import for this many tokens.
constexpr unsigned HEADER_COUNTDOWN_EXTRA = 16;

bool is_module_name(const pp_token* token)
{
    return token->kind == CPP_NAME && node_has_flag(token->value.ident.node, NF_MODULE);
}

// The token after the keyword makes the line a control line.
bool continues_control_line(const pp_token* token, bool import_form)
{
    if (token->kind == CPP_NAME || token->kind == CPP_COLON)
        return true;
    if (!import_form)
        return token->kind == CPP_SEMICOLON;
    return token->kind == CPP_LESS || token->kind == CPP_HEADER_NAME ||
           (token->kind == CPP_STRING && token->value.literal.text[0] != 'R');
}

// A module keyword must not name an object-like macro that is in use.
void check_not_object_like_macro(cpp_engine* engine, pp_token* token)
{
    ident_node* node = token->value.ident.node;
    if (!node_is_macro(node) || node_has_flag(node, NF_CONDITIONAL))
        return;
    if (!node_has_flag(node, NF_USED) && !_cpp_notify_macro_use(engine, node, token->location))
        return;
    if (node_type(node) == NODE_USER_MACRO && node->value.macro != nullptr && node->value.macro->function_like)
        return;
    cpp_report_at(engine, CPP_LEVEL_ERROR, token->location, "module control-line \"%s\" cannot be an object-like macro",
                  node_name(node));
}

void mark_module_word(cpp_engine* engine, pp_token* token, ident_node* replacement)
{
    token->flags |= TF_NO_EXPAND;
    check_not_object_like_macro(engine, token);
    token->value.ident.node = replacement;
}

bool in_included_file(const cpp_engine* engine)
{
    if (engine->line_maps == nullptr)
        return false;
    const ordinary_line_map* map = linemap_last_ordinary_map(engine->line_maps);
    return map != nullptr && map->include_point != 0;
}

}  // namespace

void check_module_control_line(cpp_engine* engine, pp_token* first)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const cpp_option_set& options = engine->options;
    engine_state& state = in->state;
    state.deferred_pragma_mode = 1;
    state.pragma_expands = 1;
    engine->directive_location = first->location;
    state.keep_comments = 0;

    pp_token* keyword = first;
    pp_token* export_token = nullptr;
    pp_token* last = first;
    unsigned peeked = 0;
    bool control_line = false;
    unsigned countdown = 0;
    bool known_keyword = true;

    if (first->value.ident.node == in->module_nodes[WORD_EXPORT][0]) {
        last = next_lexed_token(engine);
        ++peeked;
        if (is_module_name(last)) {
            export_token = first;
            keyword = last;
        } else {
            known_keyword = false;
        }
    }
    if (known_keyword) {
        const ident_node* word = keyword->value.ident.node;
        if (word == in->module_nodes[WORD_IMPORT_LEGACY][0])
            countdown = peeked + 2 + HEADER_COUNTDOWN_EXTRA;
        else if (word == in->module_nodes[WORD_IMPORT][0])
            countdown = peeked + 2 + (options.preprocessed_input ? HEADER_COUNTDOWN_EXTRA : 0);
        else if (word != in->module_nodes[WORD_MODULE][0])
            known_keyword = false;
    }
    if (known_keyword) {
        if (countdown != 0)
            state.angle_headers_ok = 1;
        last = next_lexed_token(engine);
        ++peeked;
        control_line = continues_control_line(last, countdown != 0);
    }

    if (control_line) {
        state.pragma_expands = !options.preprocessed_input;
        if (!state.pragma_expands)
            ++state.no_expansion;
        if (countdown == 0 && in_included_file(engine))
            cpp_report_at(engine, CPP_LEVEL_ERROR, keyword->location, "module control-line cannot be in included file");
        mark_module_word(engine, keyword, in->module_nodes[countdown != 0 ? WORD_IMPORT : WORD_MODULE][1]);
        if (export_token != nullptr)
            mark_module_word(engine, export_token, in->module_nodes[WORD_EXPORT][1]);
        state.header_name_countdown = static_cast<unsigned char>(countdown);
    } else {
        state.keep_comments = !options.drop_comments;
        state.deferred_pragma_mode = 0;
        state.angle_headers_ok = 0;
    }

    const bool ends_in_pragma_eol = last->kind == CPP_PRAGMA_EOL;
    if (ends_in_pragma_eol && peeked == 1)
        return;
    step_back_lexed_tokens(engine, peeked);
    if (ends_in_pragma_eol)
        --in->lookahead_count;
}
