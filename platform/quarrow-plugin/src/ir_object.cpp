/*
 * Parses the text line by line after checking the magic line. Each line is split into
 * blank-separated fields, checked, and appended to the result as one symbol. The first bad line
 * ends the parse with its number and a message, and the symbols gathered so far are dropped, so a
 * result holds either a full list or an error.
 */
#include "ir_object.h"

#include <charconv>

namespace {

bool kind_from_letter(char letter, ir_symbol_kind* kind)
{
    switch (letter) {
    case 'T':
    case 'D':
        *kind = ir_symbol_kind::defined;
        return true;
    case 'W':
        *kind = ir_symbol_kind::weak_defined;
        return true;
    case 'U':
        *kind = ir_symbol_kind::undefined;
        return true;
    case 'V':
        *kind = ir_symbol_kind::weak_undefined;
        return true;
    case 'C':
        *kind = ir_symbol_kind::common;
        return true;
    default:
        return false;
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Skips leading blanks, returns the next run of other characters and moves `rest` just past it.
// From "T  main" it returns "T" and leaves "  main"; when nothing but blanks remains the field is
// empty, which callers use as the end of the line.
std::string_view next_field(std::string_view* rest)
{
    std::size_t start = 0;
    while (start < rest->size() && is_blank((*rest)[start]))
        ++start;
    std::size_t end = start;
    while (end < rest->size() && !is_blank((*rest)[end]))
        ++end;
    std::string_view field = rest->substr(start, end - start);
    rest->remove_prefix(end);
    return field;
}

bool valid_name(std::string_view name)
{
    // Names are later copied as C strings, where a NUL would cut them short. A carriage return
    // would otherwise become part of the name in a file with CRLF line ends.
    for (char c : name)
        if (c == '\0' || c == '\r')
            return false;
    return !name.empty();
}

// Empty text on success, else what is wrong with the line.
std::string parse_line(std::string_view line, ir_parse_result* result)
{
    std::string_view rest = line;
    std::string_view letter = next_field(&rest);
    ir_symbol symbol{};
    if (letter.size() != 1 || !kind_from_letter(letter[0], &symbol.kind))
        return "unknown symbol kind";
    std::string_view name = next_field(&rest);
    if (!valid_name(name))
        return "missing or invalid symbol name";
    symbol.name.assign(name);
    std::string_view size = next_field(&rest);
    if (symbol.kind == ir_symbol_kind::common) {
        auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), symbol.size);
        // Checking `end` refuses "12x", where from_chars stops after the digits, and `error`
        // refuses a number beyond 64 bits.
        if (size.empty() || error != std::errc() || end != size.data() + size.size())
            return "common symbol without a valid size";
    } else if (!size.empty()) {
        return "size given for a symbol that is not common";
    }
    if (!next_field(&rest).empty())
        return "trailing text";
    // Reached after every check has passed, so a bad line adds nothing.
    result->symbols.push_back(std::move(symbol));
    return {};
}

}  // namespace

bool is_ir_object(std::string_view text) { return text.starts_with(ir_object_magic); }

ir_parse_result parse_ir_object(std::string_view text)
{
    ir_parse_result result;
    if (!is_ir_object(text)) {
        result.error_line = 1;
        result.error = "not a link-time object";
        return result;
    }
    text.remove_prefix(ir_object_magic.size());
    for (int number = 2; !text.empty(); ++number) {
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline needs its own case: npos + 1 wraps to 0, nothing would be
        // removed and the loop would not end.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Works on a copy, because parse_line needs the line from its start. An indented "#" also
        // marks a comment, as blanks are skipped first.
        std::string_view probe = line;
        std::string_view first = next_field(&probe);
        if (first.empty() || first.starts_with('#'))
            continue;
        std::string error = parse_line(line, &result);
        if (!error.empty()) {
            result.error_line = number;
            result.error = std::move(error);
            result.symbols.clear();
            return result;
        }
    }
    result.ok = true;
    return result;
}
