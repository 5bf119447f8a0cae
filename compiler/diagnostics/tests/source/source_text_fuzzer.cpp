// Fuzz target over the UTF-8 decoding and display-width walk, the built-in
// and iconv conversions, whole source buffers and the splitting of cached
// files into lines. The first byte picks the tab stop and the character
// set; the rest is the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/display_width.h"
#include "diagnostics/source_file_cache.h"

namespace {

// Aborts instead of using assert, so the checks stay active under NDEBUG and a failed one ends the
// process, which the fuzzer reports as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Runs one conversion from an empty buffer that the converter grows itself. The caller owns
// out.text and releases it with std::free, whether or not *ok is true.
charset_conversion_buffer convert(const char* to, const char* from, const unsigned char* text, size_t length, bool* ok)
{
    const charset_converter c = make_converter(nullptr, to, from);
    charset_conversion_buffer out = {nullptr, 0, 0};
    *ok = c.function(c.descriptor, text, length, &out);
    // Only a converter that runs through iconv holds a descriptor to close; for the others,
    // iconv_close would get a value that iconv_open never returned.
    if (c.function == convert_with_iconv)
        iconv_close(c.descriptor);
    check(out.used <= out.allocated);
    return out;
}

// Computes the width twice, character by character and then through display_column_of_byte for the
// whole text, and requires both totals to agree.
void walk_widths(const unsigned char* text, size_t length, int tab_stop)
{
    const column_policy policy = {tab_stop, 1, unicode_display_width};
    cpp_display_width_computation walk(text, length, policy);
    int previous = 0;
    while (!walk.done()) {
        decoded_character c;
        const int width = walk.step(&c);
        // Each step has to consume at least one byte, malformed input included, or this loop would
        // never end.
        check(c.next > c.first && width >= 0);
        check(walk.display_columns() == previous + width);
        previous = walk.display_columns();
    }
    check(walk.bytes_processed() == length);
    const char* chars = reinterpret_cast<const char*>(text);
    const int total = display_column_of_byte(chars, length, int(length), policy);
    check(total == previous);
    // Every display column maps to a byte column whose display column reaches it.
    for (int d = 0; d <= total + 2; d++) {
        // d runs two columns past total, so positions beyond the end of the text are tested too;
        // the mapping has to reach those as well.
        const int b = byte_column_of_display(chars, length, d, policy);
        check(display_column_of_byte(chars, length, b, policy) >= d);
    }
}

// exact: the set maps each of its characters to one code point and back.
void round_trip(const char* unit_set, bool exact, const unsigned char* text, size_t length)
{
    bool ok;
    charset_conversion_buffer units = convert(unit_set, "UTF-8", text, length, &ok);
    // Equality can be demanded only if the set is reversible, the first conversion succeeded and
    // the input was valid UTF-8; otherwise the bytes may differ legitimately.
    if (exact && ok && utf8_is_valid(text, length)) {
        charset_conversion_buffer back = convert("UTF-8", unit_set, units.text, units.used, &ok);
        // With length 0 the comparison is skipped, because back.text may be null and memcmp must
        // not be given a null pointer.
        check(ok && back.used == length && (length == 0 || std::memcmp(back.text, text, length) == 0));
        std::free(back.text);
    }
    std::free(units.text);
    // Any bytes as units: converting back never fails on room.
    charset_conversion_buffer utf8 = convert("UTF-8", unit_set, text, length, &ok);
    std::free(utf8.text);
}

// The lines of a text: "\n", "\r\n" (kept in the line but for the "\n")
// and a lone "\r" end a line.
std::vector<std::string> reference_lines(const unsigned char* text, size_t length, bool* missing_final_newline)
{
    std::vector<std::string> lines;
    const char* chars = reinterpret_cast<const char*>(text);
    // An empty text yields no lines and leaves the flag true.
    size_t start = 0;
    *missing_final_newline = true;
    for (size_t i = 0; i < length; i++) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        size_t end = i;
        // The "\r" of a "\r\n" pair stays in the line, and i moves on so the "\n" does not end a
        // second, empty one. "a\r\nb\rc" gives "a\r", "b" and "c", with the final newline missing.
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
            end = ++i;
        lines.emplace_back(chars + start, end - start);
        start = i + 1;
        *missing_final_newline = false;
    }
    if (start < length) {
        lines.emplace_back(chars + start, length - start);
        *missing_final_newline = true;
    }
    return lines;
}

void split_cached_file(const unsigned char* text, size_t length)
{
    // The name is created on the first call and reused by later ones, so each input overwrites the
    // same file.
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/source-text-fuzzer-XXXXXX";
        const int fd = mkstemp(pattern);
        check(fd >= 0);
        close(fd);
        path = pattern;
    }
    FILE* stream = std::fopen(path.c_str(), "wb");
    check(stream != nullptr);
    check(std::fwrite(text, 1, length, stream) == length);
    std::fclose(stream);
    // Since the path repeats from run to run, whatever the cache holds for it belongs to the
    // previous input and has to be dropped before the first read.
    diagnostics_file_cache_forcibly_evict_file(path.c_str());

    bool missing;
    const std::vector<std::string> lines = reference_lines(text, length, &missing);
    for (size_t i = 0; i < lines.size(); i++) {
        // Cache lines count from 1, while the reference vector counts from 0.
        const text_span line = source_cache_get_line(path.c_str(), int(i + 1));
        check(std::string(line.data() ? line.data() : "", line.length()) == lines[i]);
    }
    check(source_cache_get_line(path.c_str(), int(lines.size() + 1)).empty());
    // Earlier lines again, from the top.
    if (!lines.empty())
        check(source_cache_get_line(path.c_str(), 1).length() == lines[0].size());
    check(source_cache_lacks_final_newline(path.c_str()) == missing);
    const text_span content = source_cache_file_content(path.c_str());
    check(content.length() == length && (length == 0 || std::memcmp(content.data(), text, length) == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is no selector, and length below would wrap around.
    if (size == 0)
        return 0;
    static const struct {
        const char* name;
        bool exact;
    } sets[] = {{"UTF-16LE", true},   {"UTF-16BE", true}, {"UTF-32LE", true}, {"UTF-32BE", true},
                {"ISO-8859-1", true}, {"GB18030", false}, {"UTF-8", true},    {"IBM1047", false}};
    // The tab stop comes from the remainder by 9 and the set from the high four bits. For 0x5A, 90
    // % 9 + 1 gives tab stop 1, and 5 picks GB18030.
    const unsigned selector = data[0];
    const unsigned char* text = data + 1;
    const size_t length = size - 1;

    walk_widths(text, length, int(selector % 9) + 1);
    const char* set = sets[(selector >> 4) % 8].name;
    round_trip(set, sets[(selector >> 4) % 8].exact, text, length);

    // The extra byte keeps the allocation from being zero-sized and is counted in the size passed
    // on below.
    auto* buffer = static_cast<unsigned char*>(std::malloc(length + 1));
    if (length)
        std::memcpy(buffer, text, length);
    unsigned char* start = nullptr;
    size_t converted_length = 0;
    unsigned char* converted =
        cpp_convert_source_buffer(nullptr, set, buffer, length + 1, length, &start, &converted_length);
    if (converted) {
        // The converted text is followed by a line end and then 15 zero bytes, none of them
        // counted in converted_length.
        check(converted[converted_length] == '\n' || converted[converted_length] == '\r');
        for (int i = 1; i < 16; i++)
            check(converted[converted_length + i] == 0);
    }
    // start is the pointer to release, not converted; it begins as null, for which free does
    // nothing.
    std::free(start);

    split_cached_file(text, length);
    return 0;
}
