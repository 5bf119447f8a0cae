// "#line" and line markers ("# 33 "file" flags").

#include "conditionals/conditionals.h"
#include "directives/directives.h"
#include "directives/macro_services.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "diagnostics/line_map.h"
#include "files/files.h"
#include "preprocessor/token_spelling.h"
#include "support/filenames.h"
#include "token_stream/token_stream.h"
#include "preprocessor/macros.h"

#include <cstdlib>
#include <cstring>

namespace {

// These caps matter only to the pedantic check in check_line_range. A larger number is reported
// there but still takes effect.
constexpr std::uint32_t C99_LINE_MAX = 2147483647;
constexpr std::uint32_t C90_LINE_MAX = 32767;

const char* token_text(cpp_engine* engine, const pp_token* token)
{
    return reinterpret_cast<const char*>(cpp_token_text(engine, token));
}

// The kind is tested before the literal is read, and anything other than digits and separators
// makes parse_line_number clear ok, so a number such as "0x10" or "1.5" is refused here. A number
// that is too large still counts as read and is left to check_line_range.
bool read_number(const pp_token* token, line_number* number)
{
    if (token->kind != CPP_NUMBER)
        return false;
    *number = parse_line_number(token->value.literal.text, token->value.literal.length);
    return number->ok;
}

// The file name of a string token, or null when it cannot be interpreted.
// The line maps keep the text for as long as they live.
const char* interpret_file_name(cpp_engine* engine, const pp_token* token)
{
    const counted_string spelling{token->value.literal.length, token->value.literal.text};
    counted_string name{0, nullptr};
    if (!cpp_interpret_string_untranslated(engine, &spelling, 1, &name, CPP_STRING))
        return nullptr;
    // The interpreted text ends in its terminating NUL.
    const char* kept = linemap_keep_file_name(engine->line_maps, reinterpret_cast<const char*>(name.text),
                                              std::strlen(reinterpret_cast<const char*>(name.text)));
    // The interpreter hands over a heap buffer, which is released here once linemap_keep_file_name
    // has returned the pointer to use from now on.
    std::free(const_cast<unsigned char*>(name.text));
    return kept;
}

// Only reports; the callers go on with number.value whatever the outcome. With pedantic set, 40000
// passes in C99 mode and is reported in C90 mode, and 0 is reported in both.
void check_line_range(cpp_engine* engine, const line_number& number)
{
    if (engine->options.pedantic) {
        const std::uint32_t cap = engine->options.is_c99 ? C99_LINE_MAX : C90_LINE_MAX;
        // The wrapped flag is tested as well as the value because a wrapped value can look valid:
        // 4294967297 is stored as 1.
        if (number.value < 1 || number.value > cap || number.wrapped)
            cpp_report_pedantic(engine, CPP_WARN_NONE, "line number out of range");
    } else if (number.wrapped) {
        cpp_report(engine, CPP_LEVEL_WARNING, "line number out of range");
    }
}

void finish_line_change(cpp_engine* engine, line_map_reason reason, const char* name, std::uint32_t line,
                        unsigned level)
{
    change_line_map_file(engine, reason, name, line, level);
    engine->line_maps->seen_line_directive = true;
}

// A "leave" marker must name the file that included the current one; an
// empty name stands for it. Null when the nesting is wrong.
const char* file_left_to(cpp_engine* engine, const char* name)
{
    line_map_set* maps = engine->line_maps;
    const ordinary_line_map* from = linemap_includer_map(maps, linemap_last_ordinary_map(maps));
    // A null map means that nothing included the current file, so there is nothing to go back to.
    // The name is compared only when it is not empty.
    if (from == nullptr || (*name != '\0' && filename_compare(from->file, name) != 0)) {
        cpp_report(engine, CPP_LEVEL_WARNING, "file \"%s\" linemarker ignored due to incorrect nesting", name);
        return nullptr;
    }
    return *name == '\0' ? from->file : name;
}

}  // namespace

// Returns the next flag of a line marker, or 0 both at the end of the line and after an error.
// Flags must rise, 2 may only come first, and 4 may only follow 3. So "1 3 4" is read in three
// calls with previous 0, 1 and 3, while "1 2" and a lone "4" are errors.
unsigned read_linemarker_flag(cpp_engine* engine, unsigned previous)
{
    const pp_token* token = _cpp_lex_token(engine);
    if (token->kind == CPP_EOF)
        return 0;
    if (token->kind == CPP_NUMBER && token->value.literal.length == 1) {
        // The result is unsigned, so a character below '0' becomes a huge value and fails the
        // upper bound in the next test.
        const unsigned flag = token->value.literal.text[0] - '0';
        const bool in_order = flag > previous && flag >= 1 && flag <= 4;
        if (in_order && (flag != 4 || previous == 3) && (flag != 2 || previous == 0))
            return flag;
    }
    cpp_report(engine, CPP_LEVEL_ERROR, "invalid flag \"%s\" in line directive", token_text(engine, token));
    return 0;
}

void directive_line(cpp_engine* engine)
{
    const ordinary_line_map* map = linemap_last_ordinary_map(engine->line_maps);
    const char* name = map->file;
    const unsigned level = map->sysp;

    const pp_token* token = cpp_next_non_padding_token(engine);
    line_number number{};
    if (token->kind == CPP_EOF) {
        cpp_report(engine, CPP_LEVEL_ERROR, "unexpected end of file after #line");
        return;
    }
    if (!read_number(token, &number)) {
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" after #line is not a positive integer", token_text(engine, token));
        return;
    }
    check_line_range(engine, number);

    token = cpp_next_non_padding_token(engine);
    if (token->kind == CPP_STRING) {
        // When the string cannot be interpreted, the current name stays and the line number is
        // still changed.
        if (const char* new_name = interpret_file_name(engine, token))
            name = new_name;
        check_eol(engine, true);
    } else if (token->kind != CPP_EOF) {
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" is not a valid filename", token_text(engine, token));
        return;
    }
    // The line is read to its end before the map changes, so its remaining tokens are still lexed
    // under the old map.
    skip_rest_of_line(engine);
    finish_line_change(engine, LC_RENAME_VERBATIM, name, number.value, level);
}

void directive_linemarker(cpp_engine* engine)
{
    const ordinary_line_map* map = linemap_last_ordinary_map(engine->line_maps);
    const char* name = map->file;
    unsigned level = map->sysp;
    line_map_reason reason = LC_RENAME_VERBATIM;

    // The number has already been lexed by the time this handler runs, so it is put back and read
    // again as an ordinary token.
    _cpp_backup_tokens(engine, 1);
    const pp_token* token = cpp_next_non_padding_token(engine);
    line_number number{};
    if (!read_number(token, &number)) {
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" after # is not a positive integer", token_text(engine, token));
        return;
    }

    token = cpp_next_non_padding_token(engine);
    if (token->kind == CPP_STRING) {
        if (const char* new_name = interpret_file_name(engine, token))
            name = new_name;
        // Flags 1 and 2 choose the reason, and the next flag is then read with the first as its
        // lower bound. What remains in flag can only be 3 or 0 if the marker is to be valid; 0
        // ends the list.
        unsigned flag = read_linemarker_flag(engine, 0);
        if (flag == 1) {
            reason = LC_ENTER;
            fake_include(engine, name);
            flag = read_linemarker_flag(engine, flag);
        } else if (flag == 2) {
            reason = LC_LEAVE;
            flag = read_linemarker_flag(engine, flag);
        }
        // Once a file name is given, the level comes from the flags alone: 0 without flag 3, 1
        // with it, and 2 when 4 follows. The level of the old map is not inherited.
        level = 0;
        if (flag == 3) {
            level = 1;
            if (read_linemarker_flag(engine, flag) == 4)
                level = 2;
        }
        // The buffer keeps its own copy of the level, which has to agree with the one passed to
        // the line map below.
        cpp_internals(engine)->buffer->sysp = static_cast<unsigned char>(level);
        check_eol(engine, false);
    } else if (token->kind != CPP_EOF) {
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" is not a valid filename", token_text(engine, token));
        return;
    }
    skip_rest_of_line(engine);

    // This must come before the location is stepped back and the map changed, since a badly nested
    // "leave" marker returns here and leaves the line maps as they were.
    if (reason == LC_LEAVE) {
        name = file_left_to(engine, name);
        if (name == nullptr)
            return;
    }
    --engine->line_maps->highest_location;  // the line after the marker gets the new location
    finish_line_change(engine, reason, name, number.value, level);
}
