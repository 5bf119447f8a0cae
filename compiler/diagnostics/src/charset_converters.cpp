// Converter records: choosing a conversion function for a pair of sets, the
// engine's execution converters, and basic characters in the execution set.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "reader_reports.h"
#include "diagnostics/charset_conversion.h"
#include "support/alloc_or_exit.h"

namespace {

// A table row naming both sets in one string. The descriptor column of these rows holds a byte
// order mark for the conversion function, not something iconv_open returned.
struct builtin_pair {
    const char* name;  // "from/to"
    charset_conversion_function function;
    iconv_t descriptor;
};

const builtin_pair builtin_pairs[] = {
    {"UTF-8/UTF-32LE", utf8_to_utf32, CHARSET_LITTLE_ENDIAN}, {"UTF-8/UTF-32BE", utf8_to_utf32, CHARSET_BIG_ENDIAN},
    {"UTF-8/UTF-16LE", utf8_to_utf16, CHARSET_LITTLE_ENDIAN}, {"UTF-8/UTF-16BE", utf8_to_utf16, CHARSET_BIG_ENDIAN},
    {"UTF-32LE/UTF-8", utf32_to_utf8, CHARSET_LITTLE_ENDIAN}, {"UTF-32BE/UTF-8", utf32_to_utf8, CHARSET_BIG_ENDIAN},
    {"UTF-16LE/UTF-8", utf16_to_utf8, CHARSET_LITTLE_ENDIAN}, {"UTF-16BE/UTF-8", utf16_to_utf8, CHARSET_BIG_ENDIAN},
};

// "from/to" matched case-insensitively without building the joined name.
const builtin_pair* find_builtin_pair(const char* from, const char* to)
{
    // The slash test makes from match a whole name. For from "UTF-16" and the row
    // "UTF-16LE/UTF-8", the first six characters agree but name[6] is 'L', so the row is passed
    // over. Reading name[from_length] stays inside the string because the prefix has already
    // matched.
    const size_t from_length = std::strlen(from);
    for (const builtin_pair& pair : builtin_pairs) {
        const char* name = pair.name;
        if (strncasecmp(name, from, from_length) == 0 && name[from_length] == '/' &&
            strcasecmp(name + from_length + 1, to) == 0)
            return &pair;
    }
    return nullptr;
}

charset_converter* opened(charset_converter*& slot, cpp_engine* engine, const char* to, int width)
{
    if (!slot)
        slot = static_cast<charset_converter*>(malloc_or_exit(sizeof *slot));
    *slot = make_converter(engine, to, "UTF-8");
    // make_converter leaves the width at -1, so it has to be set after the record is assigned.
    slot->width = width;
    return slot;
}

// Clearing the slot makes a second call on it do nothing.
void closed(charset_converter*& slot)
{
    if (!slot)
        return;
    // Just the iconv records own a descriptor. The others carry a byte order mark or
    // CHARSET_NO_DESCRIPTOR, which must not reach iconv_close.
    if (slot->function == convert_with_iconv)
        iconv_close(slot->descriptor);
    std::free(slot);
    slot = nullptr;
}

}  // namespace

// Tries the cheapest choice first: equal names give a plain copy, then the built-in table is
// searched, then iconv is asked. With a null engine a failure is not reported.
charset_converter make_converter(cpp_engine* engine, const char* to, const char* from)
{
    // The starting value is also the fallback: if no conversion can be opened, the caller still
    // gets a callable record that copies bytes unchanged.
    charset_converter result = {copy_without_conversion, CHARSET_NO_DESCRIPTOR, -1, from, to};
    if (strcasecmp(to, from) == 0)
        return result;
    if (const builtin_pair* pair = find_builtin_pair(from, to)) {
        result.function = pair->function;
        result.descriptor = pair->descriptor;
        return result;
    }
    // iconv_open takes the target set first, the reverse of the "from/to" order in the table.
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor != CHARSET_NO_DESCRIPTOR) {
        result.function = convert_with_iconv;
        result.descriptor = descriptor;
        return result;
    }
    if (engine) {
        // EINVAL is how iconv_open says that it does not know the pair; other errors, such as lack
        // of memory, are reported with their system text.
        if (errno == EINVAL)
            reader_report(engine, CPP_LEVEL_ERROR, "conversion from %s to %s not supported by iconv", from, to);
        else
            reader_report_errno(engine, CPP_LEVEL_ERROR, "iconv_open");
    }
    return result;
}

// Fills the engine's five converters, all from UTF-8. The default wide set follows wchar_precision
// and byte order: 32 bits on a little-endian target gives UTF-32LE, 16 bits gives UTF-16LE, and 8
// bits gives UTF-8. A set named in the options replaces the narrow or wide default, but the UTF-8,
// UTF-16 and UTF-32 converters do not depend on those names.
void cpp_open_converters(cpp_engine* engine)
{
    const cpp_option_set& options = engine->options;
    const bool big = options.big_endian;
    const char* default_wide = options.wchar_precision >= 32   ? (big ? "UTF-32BE" : "UTF-32LE")
                               : options.wchar_precision >= 16 ? (big ? "UTF-16BE" : "UTF-16LE")
                                                               : "UTF-8";
    const char* narrow = options.exec_charset ? options.exec_charset : "UTF-8";
    const char* wide = options.wide_exec_charset ? options.wide_exec_charset : default_wide;
    opened(engine->narrow_converter, engine, narrow, int(options.char_precision));
    opened(engine->utf8_converter, engine, "UTF-8", int(options.char_precision));
    opened(engine->utf16_converter, engine, big ? "UTF-16BE" : "UTF-16LE", 16);
    opened(engine->utf32_converter, engine, big ? "UTF-32BE" : "UTF-32LE", 32);
    opened(engine->wide_converter, engine, wide, int(options.wchar_precision));
}

void cpp_close_converters(cpp_engine* engine)
{
    closed(engine->narrow_converter);
    closed(engine->utf8_converter);
    closed(engine->utf16_converter);
    closed(engine->utf32_converter);
    closed(engine->wide_converter);
}

charset_converter* converter_for_token_kind(cpp_engine* engine, cpp_token_kind kind)
{
    switch (kind) {
    case CPP_WCHAR:
    case CPP_WSTRING:
        return engine->wide_converter;
    case CPP_CHAR16:
    case CPP_STRING16:
        return engine->utf16_converter;
    case CPP_CHAR32:
    case CPP_STRING32:
        return engine->utf32_converter;
    case CPP_UTF8CHAR:
    case CPP_UTF8STRING:
        return engine->utf8_converter;
    // Kinds without an encoding of their own use the narrow execution set.
    default:
        return engine->narrow_converter;
    }
}

// Returns the single execution byte for a basic character, or 0 after reporting an error. The
// narrow converter must already be open.
unsigned cpp_basic_char_to_execution(cpp_engine* engine, unsigned long character)
{
    if (character > 0x7E) {
        reader_report(engine, CPP_LEVEL_ICE, "character 0x%lx is not in the basic source character set\n", character);
        return 0;
    }
    const unsigned char source = static_cast<unsigned char>(character);
    // On the heap: a conversion needing more room reallocates the buffer.
    charset_conversion_buffer buffer = {static_cast<unsigned char*>(malloc_or_exit(1)), 1, 0};
    const charset_converter* narrow = engine->narrow_converter;
    const bool converted = narrow->function(narrow->descriptor, &source, 1, &buffer);
    const unsigned result = buffer.text[0];
    const size_t produced = buffer.used;
    // The byte and the count were copied out first, so the buffer can be freed once here for the
    // error returns as well.
    std::free(buffer.text);
    if (!converted) {
        reader_report_errno(engine, CPP_LEVEL_ICE, "converting to execution character set");
        return 0;
    }
    // The result must be exactly one byte. With UTF-16LE as the narrow set, 'A' becomes two bytes
    // and is reported here.
    if (produced != 1) {
        reader_report(engine, CPP_LEVEL_ICE, "character 0x%lx is not unibyte in execution character set", character);
        return 0;
    }
    return result;
}
