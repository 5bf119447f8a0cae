/*
 * Lexes string and character literals and header names, from prefix to suffix. lex_string_literal
 * works out the terminator from the prefix, passes raw strings on to lex_raw_string, and scans the
 * others up to the terminator or the end of the line. It works on a local cur and stores it in the
 * buffer only at the end, so leaving early leaves the buffer's position as it was.
 */
#include "lexer/lexer_internal.h"

#include "preprocessor/identifiers.h"
#include "preprocessor/user_literals.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "support/char_classes.h"

namespace {

// base is the first character of the prefix, or the quote itself. An R alone falls to the default,
// so R"(x)" is a CPP_STRING, while u8'a' gives CPP_UTF8CHAR.
pp_token_kind kind_for_prefix(const unsigned char* base, unsigned char terminator)
{
    const bool string = terminator == '"';
    switch (*base) {
    case 'L':
        return string ? CPP_WSTRING : CPP_WCHAR;
    case 'U':
        return string ? CPP_STRING32 : CPP_CHAR32;
    case 'u':
        if (base[1] == '8')
            return string ? CPP_UTF8STRING : CPP_UTF8CHAR;
        return string ? CPP_STRING16 : CPP_CHAR16;
    default:
        return string ? CPP_STRING : CPP_CHAR;
    }
}

void check_bidi_escape(cpp_engine* engine, const unsigned char* letter)
{
    location_t location = 0;
    // letter is the character after the backslash: N is followed by a name, u and U by digits.
    const bidi_kind kind = *letter == 'N' ? bidi_kind_from_name(engine, letter + 1, &location)
                                          : bidi_kind_from_ucn(engine, letter + 1, *letter == 'U', &location);
    bidi_report_char(engine, kind, true, location);
}

// Both range tests depend on the order of the enumerators in pp_token_kind.
bool is_string_kind(pp_token_kind kind) { return kind >= CPP_STRING && kind <= CPP_UTF8STRING; }
bool is_char_kind(pp_token_kind kind) { return kind >= CPP_CHAR && kind <= CPP_UTF8CHAR; }

}  // namespace

bool name_is_macro(cpp_engine* engine, const unsigned char* text)
{
    if (!is_idstart(*text))
        return false;
    const unsigned char* end = text + 1;
    while (is_idchar(*end))
        ++end;
    return cpp_defined(engine, text, static_cast<std::size_t>(end - text));
}

// Returns the end of the suffix, or cur unchanged when there is none. A macro name directly after
// the literal, as in "%"PRIu64, is left to become a token of its own.
const unsigned char* scan_literal_suffix(cpp_engine* engine, const pp_token* token, const unsigned char* cur,
                                         pp_token_kind* kind)
{
    const cpp_option_set& options = engine->options;
    if (!options.literal_suffixes) {
        if (options.warn_cxx11_compat && name_is_macro(engine, cur) && !engine->skipping)
            cpp_report_warning_with_line(engine, CPP_WARN_CXX11_COMPAT, token->location, 0,
                                         "C++11 requires a space between string literal and macro");
        return cur;
    }
    // A suffix like _x is taken even if a macro has that name; one starting with two underscores
    // gets the macro check.
    const bool udl_form = cur[0] == '_' && cur[1] != '_';
    if (!udl_form && name_is_macro(engine, cur)) {
        if (options.warn_suffix_space && !engine->skipping)
            cpp_report_warning_with_line(
                engine, CPP_WARN_LITERAL_SUFFIX, token->location, 0,
                "invalid suffix on literal; C++11 requires a space between literal and string macro");
        return cur;
    }
    if (!is_idstart(*cur))
        return cur;
    if (is_string_kind(*kind))
        *kind = user_literal_string_kind(*kind);
    else if (is_char_kind(*kind))
        *kind = user_literal_char_kind(*kind);
    ++cur;
    while (is_idchar(*cur))
        ++cur;
    return cur;
}

void lex_string_literal(cpp_engine* engine, pp_token* token, const unsigned char* base)
{
    source_buffer* buffer = current_buffer(engine);
    const unsigned char* cur = base;
    unsigned char terminator = *cur++;
    if (terminator == 'L' || terminator == 'U') {
        terminator = *cur++;
    } else if (terminator == 'u') {
        terminator = *cur++;
        if (terminator == '8')
            terminator = *cur++;
    }
    if (terminator == 'R') {
        // cur is on the quote after the R, so cur + 1 is the first character of the raw string's
        // delimiter.
        lex_raw_string(engine, token, base, cur + 1, kind_for_prefix(base, '"'));
        return;
    }
    pp_token_kind kind;
    if (terminator == '"' || terminator == '\'') {
        kind = kind_for_prefix(base, terminator);
    } else {
        // No quote after the prefix means that base is the "<" of a header name.
        terminator = '>';
        kind = CPP_HEADER_NAME;
    }

    const bool bidi = bidi_checks_active(engine);
    const bool extended_checks = bidi || engine->options.warn_bad_utf8;
    const bool angle_headers = cpp_internals(engine)->state.angle_headers_ok;
    bool saw_nul = false;
    for (;;) {
        const unsigned char c = *cur++;
        // The character after a backslash is skipped, so \" does not end the literal. Where header
        // names are expected a backslash is ordinary, as in "dir\file.h", and one before the
        // newline is not allowed to hide the end of the line.
        if (c == '\\' && !angle_headers && *cur != '\n') {
            if (bidi && (*cur == 'u' || *cur == 'U' || *cur == 'N'))
                check_bidi_escape(engine, cur);
            ++cur;
        } else if (c == terminator) {
            if (bidi)
                bidi_close_context(engine, cur);
            break;
        } else if (c == '\n') {
            // The newline stays unread, so that the scanner sees it and ends the line.
            --cur;
            if (terminator == '>') {
                token->kind = CPP_LESS;
                return;
            }
            // From here on CPP_OTHER stands for a missing terminator: the text up to the newline
            // still becomes a token, but no suffix is looked for.
            kind = CPP_OTHER;
            break;
        } else if (c == '\0') {
            saw_nul = true;
        } else if (c >= 0x80 && extended_checks) {
            cur = check_extended_char(engine, cur - 1);
        }
    }

    if (saw_nul && !engine->skipping)
        cpp_report(engine, CPP_LEVEL_WARNING, "null character(s) preserved in literal");
    if (kind == CPP_OTHER) {
        if (engine->options.lang != LANG_ASSEMBLER)
            cpp_report(engine, CPP_LEVEL_PEDWARN, "missing terminating %c character", static_cast<int>(terminator));
    } else {
        cur = scan_literal_suffix(engine, token, cur, &kind);
    }
    buffer->cur = cur;
    make_literal_token(engine, token, kind, base, static_cast<std::size_t>(cur - base));
}
