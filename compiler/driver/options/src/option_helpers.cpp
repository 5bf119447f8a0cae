// Debug-format predicates, struct debug levels, file-name pieces,
// sanitizer attributes and the fast-math predicate.
#include "options/option_helpers.h"

#include <cstdlib>
#include <cstring>

#include "comma_items.h"
#include "diagnostics/diagnostic.h"
#include "option_values_access.h"
#include "options/common_options.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"

// Null until a record is installed. The predicates that go through global_formats then see no
// formats and answer false.
option_values* global_options = nullptr;

std::size_t debug_format_count(std::uint32_t mask) { return static_cast<std::size_t>(__builtin_popcount(mask)); }

// Lists the formats as names separated by spaces, lowest bit first. The result sits in one static
// buffer, so each call overwrites the text from the one before; copy it if it must last.
const char* debug_formats_text(std::uint32_t mask)
{
    static char text[25];
    if (mask == 0)
        return std::strcpy(text, "none");
    text[0] = '\0';
    for (std::size_t bit = 1; bit < 5; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        // The size left for appending excludes the terminator, so a long list is cut short instead
        // of running past the buffer.
        if (text[0] != '\0')
            std::strncat(text, " ", sizeof text - std::strlen(text) - 1);
        std::strncat(text, debug_format_names[bit], sizeof text - std::strlen(text) - 1);
    }
    return text;
}

namespace {

std::uint32_t global_formats()
{
    return global_options ? static_cast<std::uint32_t>(global_options->x_debug_formats) : 0;
}

}  // namespace

bool btf_debug_requested() { return global_formats() & 0x10; }
bool codeview_debug_requested() { return global_formats() & 0x20; }
bool ctf_debug_requested() { return global_formats() & 0x8; }
// Unlike its neighbours, this reads the record it is given, which must not be null.
bool dwarf_debug_requested(const option_values* values) { return values->x_debug_formats & 0x2; }
bool ctf_or_btf_debug_requested() { return global_formats() & (0x8 | 0x10); }

namespace {

// Moves the caller's pointer past the prefix on a match and leaves it alone otherwise, so several
// attempts can be chained on one text.
bool take(const char*& text, const char* prefix)
{
    std::size_t n = std::strlen(prefix);
    if (std::strncmp(text, prefix, n) != 0)
        return false;
    text += n;
    return true;
}

}  // namespace

// Applies a comma list of struct debug levels, 0 for "none" up to 3 for "any". A missing prefix
// means every kind: "dir:sys,ind:base" sets direct to 2 and indirect to 1 for both ordinary and
// generic structs, leaving the definition levels unchanged.
void parse_struct_debug_detailed(option_values* values, const char* argument, location_t location)
{
    for (const char* item = argument;;) {
        const char* comma = std::strchr(item, ',');
        std::size_t length = comma ? static_cast<std::size_t>(comma - item) : std::strlen(item);
        char* text = static_cast<char*>(memdup_or_exit(item, length, length + 1));
        const char* c = text;
        bool definition = true, direct = true, indirect = true;
        if (take(c, "dfn:"))
            direct = indirect = false;
        else if (take(c, "dir:"))
            definition = indirect = false;
        else if (take(c, "ind:"))
            definition = direct = false;
        bool ordinary = true, generic = true;
        // Tried only after the use prefix, so the order is fixed: "dir:ord:sys" is understood,
        // while "ord:dir:sys" leaves "dir:sys" and is rejected.
        if (take(c, "ord:"))
            generic = false;
        else if (take(c, "gen:"))
            ordinary = false;
        int level = -1;
        if (std::strcmp(c, "none") == 0)
            level = 0;
        else if (std::strcmp(c, "base") == 0)
            level = 1;
        else if (std::strcmp(c, "sys") == 0)
            level = 2;
        else if (std::strcmp(c, "any") == 0)
            level = 3;
        // Nothing left after the prefixes, as in "dir:", gets its own message. Both messages quote
        // the full item rather than the remainder.
        if (*c == '\0')
            error_at(location, "argument %qs to %<-femit-struct-debug-detailed%> unknown", text);
        else if (level < 0)
            error_at(location, "argument %qs to %<-femit-struct-debug-detailed%> not recognized", text);
        std::free(text);
        // Stops at the first bad item. Levels from earlier items stay in place, and the comparison
        // at the end is skipped.
        if (level < 0)
            return;
        if (ordinary) {
            if (definition)
                values->x_struct_debug_ordinary_definition = level;
            if (direct)
                values->x_struct_debug_ordinary_direct = level;
            if (indirect)
                values->x_struct_debug_ordinary_indirect = level;
        }
        if (generic) {
            if (definition)
                values->x_struct_debug_generic_definition = level;
            if (direct)
                values->x_struct_debug_generic_direct = level;
            if (indirect)
                values->x_struct_debug_generic_indirect = level;
        }
        if (!comma)
            break;
        item = comma + 1;
    }
    // Compared only after the whole list, so the order of items does not matter:
    // "dir:base,ind:sys" ends with 1 < 2 and is an error.
    if (values->x_struct_debug_ordinary_direct < values->x_struct_debug_ordinary_indirect ||
        values->x_struct_debug_generic_direct < values->x_struct_debug_generic_indirect)
        error_at(location, "%<-femit-struct-debug-detailed=dir:...%> must allow at least as much as "
                           "%<-femit-struct-debug-detailed=ind:...%>");
}

// Splits the name in place and returns a pointer into it, valid as long as the name. "foo.cc"
// becomes "foo" with "cc" returned. Null means the name is unchanged: no dot, a slash after the
// last dot as in "a.b/c", or an extension not 1 to 3 characters long.
char* cut_short_extension(char* name)
{
    char* dot = std::strrchr(name, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr)
        return nullptr;
    std::size_t length = std::strlen(dot + 1);
    if (length < 1 || length > 3)
        return nullptr;
    *dot = '\0';
    return dot + 1;
}

// Returns a pointer into the path, not a copy. For "dir/a.tar.gz" it is "a.tar.gz" with stem
// length 5. A leading dot does not start an extension, so ".profile" has stem length 8.
const char* base_name_and_stem(const char* path, std::size_t* stem_length)
{
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const char* dot = std::strrchr(base, '.');
    *stem_length = dot && dot != base ? static_cast<std::size_t>(dot - base) : std::strlen(base);
    return base;
}

std::uint32_t parse_sanitizer_attribute_list(const char* text, location_t location)
{
    std::uint32_t mask = 0;
    for_each_comma_item(text, [&](const char* item, std::size_t length) {
        if (const sanitizer_entry* found = find_sanitizer(item, length)) {
            mask |= found->mask;
            // This name brings in further bits on top of the mask in its table entry.
            if (std::strcmp(found->name, "undefined") == 0)
                mask |= 0x818000;
            return true;
        }
        char* name = static_cast<char*>(memdup_or_exit(item, length, length + 1));
        // An unknown name costs only a warning, and the walk goes on, so the valid names around it
        // still count.
        warning_at(location, static_cast<int>(OPT_Wattributes), "%qs attribute directive ignored", name);
        std::free(name);
        return true;
    });
    return mask;
}

// Derived from the separate options instead of a stored flag, so all six conditions must hold;
// turning OPT_fmath_errno back on, for example, is enough to make it false.
bool fast_math_in_effect(const option_values* values)
{
    return !get(values, OPT_ftrapping_math) && get(values, OPT_funsafe_math_optimizations) &&
           get(values, OPT_ffinite_math_only) && !get(values, OPT_fsigned_zeros) && !get(values, OPT_fmath_errno) &&
           get(values, OPT_fexcess_precision_) == 1;
}
