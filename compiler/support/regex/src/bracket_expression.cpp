/*
 * Reads a bracket list, from just after its "[" to the closing "]", into a bitmap with one bit per
 * byte value. compile_bracket_expression runs a bracket_reader, whose loop hands members to
 * single, bracketed_name or regex_compile_range. All of them advance one shared cursor and only
 * set bits, so the bitmap must come in cleared. Errors are returned as REG_* codes, with 0 for
 * success.
 */
#include "bracket_expression.h"

#include "regex_engine.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t longest_class_name = 6;
constexpr std::size_t longest_equivalence_name = 4;
constexpr std::size_t longest_collating_name = 128;

// Byte c is bit c % 8 of bitmap[c / 8]: 'a' is 97, so it sets bit 1 of byte 12. c must be below
// 256.
void add_member(unsigned char* bitmap, unsigned c)
{
    bitmap[c / 8] = static_cast<unsigned char>(bitmap[c / 8] | (1u << (c % 8)));
}

using classifier = int (*)(int);

int is_blank(int c) { return c == ' ' || c == '\t'; }

classifier find_class(const unsigned char* name, std::size_t length, bool folding)
{
    struct named_class {
        const char* name;
        classifier test;
    };
    static const named_class classes[] = {
        {"alnum", isalnum}, {"alpha", isalpha}, {"blank", is_blank}, {"cntrl", iscntrl},
        {"digit", isdigit}, {"graph", isgraph}, {"lower", islower},  {"print", isprint},
        {"punct", ispunct}, {"space", isspace}, {"upper", isupper},  {"xdigit", isxdigit},
    };
    if (length > longest_class_name)
        return nullptr;
    for (const named_class& entry : classes) {
        if (std::strlen(entry.name) != length || std::memcmp(entry.name, name, length) != 0)
            continue;
        // When folding, "upper" and "lower" both become all letters, so the class does not depend
        // on case.
        if (folding && (entry.test == isupper || entry.test == islower))
            return isalpha;
        return entry.test;
    }
    return nullptr;
}

// What the previous list member was; it decides how a following "-" is read.
enum class member_kind {
    none,
    single,
    range,
    named_class
};

class bracket_reader {
public:
    bracket_reader(const unsigned char* cursor, const unsigned char* end, const unsigned char* byte_map,
                   std::uint64_t syntax, bracket_expression& result)
        : p_(cursor), end_(end), byte_map_(byte_map), syntax_(syntax), result_(result)
    {
    }

    int read();
    const unsigned char* cursor() const { return p_; }

private:
    unsigned char translated(unsigned char c) const { return byte_map_ != nullptr ? byte_map_[c] : c; }
    // Checks the bound before reading, so looking past the end of the pattern is simply false.
    bool next_is(unsigned char c, std::size_t ahead = 0) const
    {
        return p_ + ahead < end_ && translated(p_[ahead]) == c;
    }
    int single(unsigned char raw);
    int hyphen_after_range_or_class();
    int bracketed_name(unsigned char delimiter, bool* handled);
    // Finds the name closed by `delimiter` and "]" after "[" and the
    // delimiter; its length, or -1 when it is not closed in time.
    long closed_name_length(unsigned char delimiter, std::size_t longest, bool stop_at_bracket) const;

    const unsigned char* p_;
    const unsigned char* end_;
    const unsigned char* byte_map_;
    std::uint64_t syntax_;
    bracket_expression& result_;
    member_kind last_ = member_kind::none;
};

int bracket_reader::read()
{
    if (p_ == end_)
        return REG_EBRACK;
    if (next_is('^')) {
        result_.negated = true;
        ++p_;
        // The newline is set as a member, so negating the set later excludes it.
        if (syntax_ & regex_syntax::negated_lists_exclude_newline)
            add_member(result_.bitmap, '\n');
    }
    // A "]" in first place, also right after "^", is an ordinary member: "[]a]" holds "]" and "a".
    bool first = true;
    for (;;) {
        if (p_ == end_)
            return REG_EBRACK;
        const unsigned char raw = *p_++;
        const unsigned char c = translated(raw);
        if ((syntax_ & regex_syntax::escape_in_lists) && c == '\\') {
            if (p_ == end_)
                return REG_EESCAPE;
            first = false;
            if (const int error = single(*p_++))
                return error;
            continue;
        }
        if (c == ']' && !first)
            return 0;
        const bool was_first = std::exchange(first, false);
        // single consumes the hyphen of a range such as "a-z" itself, so this handles one that
        // follows a finished range or class. A hyphen in first place or just before "]" falls
        // through and becomes a member.
        if (c == '-' && !was_first && !next_is(']') &&
            (last_ == member_kind::range || last_ == member_kind::named_class)) {
            if (const int error = hyphen_after_range_or_class())
                return error;
            continue;
        }
        if (c == '[' && (syntax_ & regex_syntax::named_classes) && p_ < end_) {
            bool handled = false;
            if (const int error = bracketed_name(translated(*p_), &handled))
                return error;
            if (handled)
                continue;
        }
        if (const int error = single(raw))
            return error;
    }
}

// A member, or the start of a range when a "-" not closing the list follows.
int bracket_reader::single(unsigned char raw)
{
    // In "a-]" the hyphen is left for the next round and becomes a member. If the pattern ends
    // right after the hyphen, the range code reports REG_ERANGE.
    if (next_is('-') && !next_is(']', 1)) {
        ++p_;
        last_ = member_kind::range;
        return regex_compile_range(raw, &p_, end_, byte_map_, syntax_, result_.bitmap);
    }
    add_member(result_.bitmap, translated(raw));
    last_ = member_kind::single;
    return 0;
}

// After a class a hyphen is an error. After a range, the start of 255 makes the new range empty
// unless it ends at 255: in "a-z-9" the "-9" gives REG_ERANGE under no_empty_ranges and otherwise
// adds nothing.
int bracket_reader::hyphen_after_range_or_class()
{
    if (last_ == member_kind::named_class)
        return REG_ERANGE;
    return regex_compile_range(255, &p_, end_, byte_map_, syntax_, result_.bitmap);
}

long bracket_reader::closed_name_length(unsigned char delimiter, std::size_t longest, bool stop_at_bracket) const
{
    // p_ is at the delimiter that follows "[".
    const unsigned char* name = p_ + 1;
    // The first delimiter found decides: "alpha:]" gives 5, while a delimiter not followed by "]"
    // gives -1. A name of exactly the longest length is still accepted.
    for (std::size_t length = 0; name + length < end_; ++length) {
        const unsigned char c = translated(name[length]);
        if (c == delimiter)
            return name + length + 1 < end_ && translated(name[length + 1]) == ']' && length <= longest
                       ? static_cast<long>(length)
                       : -1;
        if ((stop_at_bracket && c == ']') || length >= longest)
            return -1;
    }
    return -1;
}

// "[:name:]", "[=c=]" and "[.c.]"; `handled` stays false when the "[" is an
// ordinary member.
int bracket_reader::bracketed_name(unsigned char delimiter, bool* handled)
{
    if (delimiter != ':' && delimiter != '=' && delimiter != '.')
        return 0;
    *handled = true;
    long length = -1;
    // Class names are searched without a length limit, so an overlong closed one is reported as
    // REG_ECTYPE below and not read as ordinary members.
    if (delimiter == ':')
        length = closed_name_length(':', static_cast<std::size_t>(-1), true);
    else
        length =
            closed_name_length(delimiter, delimiter == '=' ? longest_equivalence_name : longest_collating_name, false);
    if (length < 0) {
        // Not closed: the "[" and the delimiter are ordinary members.
        add_member(result_.bitmap, '[');
        add_member(result_.bitmap, delimiter);
        // Reading resumes after the delimiter, so "[[:a]" holds "[", ":" and "a".
        ++p_;
        last_ = member_kind::single;
        return 0;
    }
    const unsigned char* name = p_ + 1;
    // Skips the name, its closing delimiter and the "]".
    p_ = name + length + 2;
    if (delimiter == ':') {
        unsigned char folded[longest_class_name];
        // This check must come before the copy, which would otherwise overrun the six-byte buffer.
        if (static_cast<std::size_t>(length) > longest_class_name)
            return REG_ECTYPE;
        for (long i = 0; i < length; ++i)
            folded[i] = translated(name[i]);
        const classifier test = find_class(folded, static_cast<std::size_t>(length), byte_map_ != nullptr);
        if (test == nullptr)
            return REG_ECTYPE;
        for (int c = 0; c < 256; ++c)
            if (test(c))
                add_member(result_.bitmap, static_cast<unsigned>(c));
        last_ = member_kind::named_class;
        return 0;
    }
    // Names must be one byte long; an empty or longer one, such as "[.hyphen.]", gives
    // REG_ECOLLATE.
    if (length != 1)
        return REG_ECOLLATE;
    if (delimiter == '=') {
        add_member(result_.bitmap, translated(name[0]));
        // Counting as a class makes a hyphen after "[=a=]" an error.
        last_ = member_kind::named_class;
        return 0;
    }
    // Going through single lets a collating element start a range, as in "[.a.]-z".
    return single(name[0]);
}

}  // namespace

// Both bounds are compared as raw bytes and each member is translated on its own, so with a
// lower-casing map "A-Z" runs from 65 to 90 and sets the bits of "a" to "z". The end byte is
// consumed even when the range is empty, as in "z-a".
int regex_compile_range(unsigned start, const unsigned char** cursor, const unsigned char* end,
                        const unsigned char* byte_map, std::uint64_t syntax, unsigned char* bitmap)
{
    if (*cursor == end)
        return REG_ERANGE;
    const unsigned last = *(*cursor)++;
    if (last < start)
        return (syntax & regex_syntax::no_empty_ranges) ? REG_ERANGE : 0;
    // c is wider than a byte, so the loop also ends when last is 255.
    for (unsigned c = start; c <= last; ++c)
        add_member(bitmap, byte_map != nullptr ? byte_map[c] : c);
    return 0;
}

int compile_bracket_expression(const unsigned char** cursor, const unsigned char* end, const unsigned char* byte_map,
                               std::uint64_t syntax, bracket_expression* result)
{
    bracket_reader reader(*cursor, end, byte_map, syntax, *result);
    // The cursor is handed back on failure too, standing where reading stopped; on success it is
    // just past the closing "]".
    const int error = reader.read();
    *cursor = reader.cursor();
    return error;
}
