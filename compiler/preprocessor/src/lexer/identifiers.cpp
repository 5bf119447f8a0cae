/*
 * Finds where an identifier ends, interns its text in the engine's string pool and reports names
 * flagged for diagnosis. The scanner hashes plain characters as it passes them, and gives up that
 * fast path only when a dollar, a multibyte character or a universal character name extends the
 * name. The extension check moves the buffer's cursor itself and is shared with the number
 * scanner. Scanned names and names interned from a C string must hash alike, or one spelling could
 * end up with two nodes.
 */
#include "diagnostics/escapes.h"
#include "lexer/lexer_internal.h"

#include "preprocessor/identifiers.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "support/char_classes.h"

#include <cstring>

namespace {

// One round of the hash, in unsigned arithmetic that wraps modulo 2^32. Starting from 0, 'a' (97)
// gives -16 and a following 'b' (98) gives -16 * 67 - 15 = -1087, both taken modulo 2^32.
std::uint32_t hash_step(std::uint32_t hash, unsigned char c) { return hash * 67 + (c - 113u); }

// hash must come from hash_step over exactly these bytes, starting at 0. The length is mixed in
// here, so callers must not add it themselves.
ident_node* lookup_with_hash(cpp_engine* engine, const unsigned char* text, std::size_t length, std::uint32_t hash)
{
    return reinterpret_cast<ident_node*>(string_pool_lookup_with_hash(
        engine->identifiers, text, length, hash + static_cast<std::uint32_t>(length), STRING_POOL_INSERT));
}

void remember_last_char(normalization_state* state, unsigned char c)
{
    state->previous = c;
    state->previous_class = 0;
}

bool in_system_header(const cpp_engine* engine)
{
    // Having no buffer counts as being outside a system header.
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    return buffer && buffer->sysp;
}

// The control character an escape after "\u", "\U" or "\N" stands for
// (cur is past the letter).
bidi_kind classify_bidi_escape(cpp_engine* engine, const unsigned char* cur, location_t* location)
{
    return cur[-1] == 'N' ? bidi_kind_from_name(engine, cur, location)
                          : bidi_kind_from_ucn(engine, cur, cur[-1] == 'U', location);
}

// The checks of a name flagged NF_DIAGNOSE.
void diagnose_identifier(cpp_engine* engine, ident_node* node)
{
    const cpp_engine_internals* internals = cpp_internals(engine);
    const engine_state& state = internals->state;
    const bool cxx = engine->options.is_cxx;
    if (node_has_flag(node, NF_POISONED) && !state.poisoned_ok)
        cpp_report(engine, CPP_LEVEL_ERROR, "attempt to use poisoned \"%s\"", node_name(node));
    if (node == internals->node_va_args && !state.variadic_names_ok) {
        cpp_report(engine, CPP_LEVEL_PEDWARN,
                   cxx ? "__VA_ARGS__ can only appear in the expansion of a C++11 variadic macro"
                       : "__VA_ARGS__ can only appear in the expansion of a C99 variadic macro");
    }
    // At most one of the two messages is given: placement is checked only when the availability
    // complaint does not apply.
    if (node == internals->node_va_opt) {
        if (engine->options.pedantic && !engine->options.va_opt && !in_system_header(engine))
            cpp_report(engine, CPP_LEVEL_PEDWARN,
                       cxx ? "__VA_OPT__ is not available until C++20" : "__VA_OPT__ is not available until C2X");
        else if (!state.variadic_names_ok)
            cpp_report(engine, CPP_LEVEL_PEDWARN,
                       "__VA_OPT__ can only appear in the expansion of a C++20 variadic macro");
    }
    if (node_has_flag(node, NF_WARN_OPERATOR))
        cpp_report_warning(engine, CPP_WARN_NAMED_OPERATORS, "identifier \"%s\" is a special operator name in C++",
                           node_name(node));
}

// Whether a name may go on past its plain characters here: a dollar, a
// multibyte character or a universal character name.
bool may_extend_identifier(unsigned char c) { return c == '$' || c >= 0xC0 || c == '\\'; }

}  // namespace

// Takes at most one extending character per call, so callers loop until it answers false.
bool extends_identifier(cpp_engine* engine, bool first, normalization_state* state)
{
    source_buffer* buffer = current_buffer(engine);
    cpp_option_set& options = engine->options;
    const unsigned char* cur = buffer->cur;
    if (*cur == '$') {
        if (!options.dollars_in_names)
            return false;
        ++buffer->cur;
        if (options.warn_dollars && !engine->skipping) {
            // Turned off after the first report, so later dollars pass silently. A dollar in
            // skipped text does not use up the warning.
            options.warn_dollars = 0;
            cpp_report(engine, CPP_LEVEL_PEDWARN, "'$' in identifier or number");
        }
        return true;
    }
    if (!options.ucn_identifiers)
        return false;
    const int position = first ? IDENTIFIER_START : IDENTIFIER_INSIDE;
    std::uint32_t value = 0;
    if (*cur >= 0xC0) {
        location_t location = 0;
        // The controls U+202A to U+202E and U+2066 to U+2069 all start with 0xE2 in UTF-8, so
        // other lead bytes need no classification.
        const bidi_kind kind =
            *cur == 0xE2 && bidi_checks_active(engine) ? bidi_kind_from_utf8(engine, cur, &location) : BIDI_NONE;
        const bool accepted = _cpp_accept_utf8_char(engine, &buffer->cur, buffer->rlimit, position, state, &value);
        // A character refused after a name's start is lexed again, and
        // checked then, as the start of the next token.
        if (accepted || first)
            bidi_report_char(engine, kind, false, location);
        return accepted;
    }
    if (*cur == '\\' && (cur[1] == 'u' || cur[1] == 'U' || cur[1] == 'N')) {
        buffer->cur += 2;
        location_t location = 0;
        // Classified before validation, which can move the cursor past the escape.
        const bidi_kind kind =
            bidi_checks_active(engine) ? classify_bidi_escape(engine, buffer->cur, &location) : BIDI_NONE;
        const bool accepted =
            _cpp_valid_ucn(engine, &buffer->cur, buffer->rlimit, position, state, &value, nullptr, nullptr);
        if (accepted || first)
            bidi_report_char(engine, kind, true, location);
        if (accepted)
            return true;
        // Goes back to the backslash so that it can be lexed as something else. This relies on a
        // refused escape leaving the cursor just after its letter.
        buffer->cur -= 2;
    }
    return false;
}

ident_node* scan_identifier(cpp_engine* engine, const unsigned char* base, bool starts_with_ucn,
                            normalization_state* state, ident_node** spelling)
{
    source_buffer* buffer = current_buffer(engine);
    ident_node* node;
    const unsigned char* cur = buffer->cur;
    std::uint32_t hash = hash_step(0, *base);
    if (!starts_with_ucn) {
        while (is_idchar(*cur))
            hash = hash_step(hash, *cur++);
        // Valid even when the loop took nothing: cur[-1] is then the first character, at base,
        // which the caller has already read.
        remember_last_char(state, cur[-1]);
    }
    buffer->cur = cur;
    if (starts_with_ucn || (may_extend_identifier(*cur) && extends_identifier(engine, false, state))) {
        do {
            while (is_idchar(*buffer->cur))
                remember_last_char(state, *buffer->cur++);
        } while (extends_identifier(engine, false, state));
        if (bidi_checks_active(engine))
            bidi_close_context(engine, buffer->cur);
        // The running hash covers only the plain prefix, so the whole text is looked up afresh.
        // spelling keeps the name as written, while node stands for its UTF-8 form and falls back
        // to the spelling when the conversion yields null.
        const std::size_t length = static_cast<std::size_t>(buffer->cur - base);
        *spelling = cpp_lookup(engine, base, length);
        node = reinterpret_cast<ident_node*>(_cpp_identifier_to_utf8(engine, base, length));
        if (!node)
            node = *spelling;
    } else {
        node = lookup_with_hash(engine, base, static_cast<std::size_t>(cur - base), hash);
        *spelling = node;
    }
    if (node_has_flag(node, NF_DIAGNOSE) && !engine->skipping)
        diagnose_identifier(engine, node);
    return node;
}

// text must end in a NUL. Its bytes are taken as they are, so a universal character name is not
// converted here as it is in scan_identifier.
ident_node* intern_identifier_text(cpp_engine* engine, const unsigned char* text)
{
    std::uint32_t hash = 0;
    std::size_t length = 0;
    while (text[length])
        hash = hash_step(hash, text[length++]);
    ident_node* node = lookup_with_hash(engine, text, length, hash);
    if (node_has_flag(node, NF_DIAGNOSE) && !engine->skipping)
        diagnose_identifier(engine, node);
    return node;
}
