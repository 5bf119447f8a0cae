// Fuzzes the interpretation of literal and identifier spellings. The first
// byte chooses the language options and the token kind, the rest is the
// spelling: it is interpreted as a literal, as a character constant, in
// range-collecting mode, read as identifier characters and converted as an
// escaped identifier.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/escapes.h"
#include "diagnostics/line_map.h"
#include "containers/string_pool.h"
#include "diagnostics/substring_locations.h"

namespace {

// Drops each report without expanding its format string, so message formatting is not exercised
// here.
bool quiet(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*, const char*, va_list*)
{
    return true;
}

// The first input byte modulo ten is the index, and the same byte also sets the options. For
// example, 0x41 is 65, which picks CPP_CHAR and, through bits 1 and 64, C++ with unsigned char and
// the multichar warning. Reordering the entries changes what a stored input means.
const cpp_token_kind KINDS[] = {CPP_STRING, CPP_WSTRING, CPP_STRING16, CPP_STRING32, CPP_UTF8STRING,
                                CPP_CHAR,   CPP_WCHAR,   CPP_CHAR16,   CPP_CHAR32,   CPP_UTF8CHAR};

// The pool keeps pointers to entries inside these nodes. A deque doesn't move its elements when it
// grows at the end, as a vector would.
std::deque<cpp_identifier_node> nodes;

string_pool_entry* new_node(string_pool*) { return &nodes.emplace_back().entry; }

// Each bit drives a group of options, so options that share a bit are only tried together.
void configure(cpp_engine& engine, unsigned char choice)
{
    cpp_option_set& o = engine.options;
    o.char_precision = 8;
    o.int_precision = 32;
    o.wchar_precision = choice & 0x80 ? 16 : 32;
    o.is_cxx = choice & 1;
    o.is_c99 = choice & 2;
    o.pedantic = choice & 4;
    o.delimited_escapes = o.size_suffix = o.xid_name_chars = choice & 8;
    o.iso_strict = o.c11_name_chars = choice & 16;
    o.big_endian = o.warn_traditional = o.dollars_in_names = o.warn_dollars = choice & 32;
    o.unsigned_char = o.warn_multichar = choice & 64;
    // Bit 8 selects the later C++ language as well as delimited escapes, so the two go together in
    // C++.
    o.lang = o.is_cxx ? CPP_LANG_ISO_CXX17 + (choice & 8 ? 2 : 0) : 1;
}

// The kind goes to both routines unchanged, so each is also run on kinds meant for the other.
void interpret(cpp_engine& engine, const counted_string& token, cpp_token_kind kind)
{
    counted_string out{};
    // On success the caller owns the buffer and has to release it with free.
    if (cpp_interpret_strings(&engine, &token, 1, &out, kind))
        std::free(const_cast<unsigned char*>(out.text));
    unsigned seen;
    int is_unsigned;
    cpp_interpret_char_constant(&engine, &token, kind, &seen, &is_unsigned);
}

// Runs the interpretation with a location reader and no output string, which needs a line map
// holding a valid start location.
void collect_ranges(cpp_engine& engine, const counted_string& token, cpp_token_kind kind)
{
    line_map_set set{};
    line_map_set_init(&set, BUILTINS_LOCATION);
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "f.c", 1);
    linemap_begin_line(&set, 1, 200);
    engine.line_maps = &set;
    string_location_reader reader(linemap_line_column_location(&set, &set.ordinary_maps[0], 1, 1), &set);
    substring_ranges ranges;
    cpp_interpret_string_1(&engine, &token, 1, nullptr, kind, &reader, &ranges);
    // The map set is local, so the engine must drop its pointer before the set is released and
    // later steps run.
    engine.line_maps = nullptr;
    linemap_release(&set);
    linemap_free_storage(&set);
}

// Walks the spelling as an identifier would be lexed.
void read_identifier(cpp_engine& engine, const unsigned char* p, const unsigned char* limit)
{
    // One state serves the whole walk, so each extended character is judged against those before
    // it.
    normalization_state state{};
    int position = IDENTIFIER_START;
    while (p < limit) {
        uint32_t value;
        const unsigned char* before = p;
        if (*p == '\\' && limit - p > 1 && (p[1] == 'u' || p[1] == 'U' || p[1] == 'N')) {
            // The reader expects the cursor behind the backslash and the letter.
            p += 2;
            if (!_cpp_valid_ucn(&engine, &p, limit, position, &state, &value, nullptr, nullptr))
                p = before + 1;
        } else if (*p >= 0x80) {
            if (!_cpp_accept_utf8_char(&engine, &p, limit, position, &state, &value))
                p = before + 1;
        } else {
            p++;
        }
        position = IDENTIFIER_INSIDE;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there are no options to choose.
    if (size == 0)
        return 0;
    cpp_engine engine{};
    engine.on_diagnostic = quiet;
    // The options must be set before the converters are opened, because these are built from them.
    configure(engine, data[0]);
    cpp_open_converters(&engine);
    const counted_string token{static_cast<uint32_t>(size - 1), data + 1};
    const cpp_token_kind kind = KINDS[data[0] % (sizeof KINDS / sizeof KINDS[0])];

    interpret(engine, token, kind);
    collect_ranges(engine, token, kind);
    read_identifier(engine, token.text, token.text + token.length);
    engine.identifiers = string_pool_create(4);
    engine.identifiers->alloc_entry = new_node;
    _cpp_identifier_to_utf8(&engine, token.text, token.length);
    // The pool points into the nodes, so it goes first. Clearing the nodes then keeps memory from
    // growing from one input to the next.
    string_pool_destroy(engine.identifiers);
    nodes.clear();
    cpp_close_converters(&engine);
    return 0;
}
