// Fuzz target over the UTF-8 decoding and display-width walk, the built-in
// and iconv conversions and whole source buffers. The first byte picks the
// tab stop and the character set; the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/display_width.h"

namespace {

void check(bool condition)
{
  if (!condition) std::abort();
}

charset_conversion_buffer convert(const char *to, const char *from, const unsigned char *text,
                                  size_t length, bool *ok)
{
  const charset_converter c = make_converter(nullptr, to, from);
  charset_conversion_buffer out = {nullptr, 0, 0};
  *ok = c.function(c.descriptor, text, length, &out);
  if (c.function == convert_with_iconv) iconv_close(c.descriptor);
  check(out.used <= out.allocated);
  return out;
}

void walk_widths(const unsigned char *text, size_t length, int tab_stop)
{
  const column_policy policy = {tab_stop, 1, unicode_display_width};
  cpp_display_width_computation walk(text, length, policy);
  int previous = 0;
  while (!walk.done()) {
    decoded_character c;
    const int width = walk.step(&c);
    check(c.next > c.first && width >= 0);
    check(walk.display_columns() == previous + width);
    previous = walk.display_columns();
  }
  check(walk.bytes_processed() == length);
  const char *chars = reinterpret_cast<const char *>(text);
  const int total = display_column_of_byte(chars, length, int(length), policy);
  check(total == previous);
  // Every display column maps to a byte column whose display column reaches it.
  for (int d = 0; d <= total + 2; d++) {
    const int b = byte_column_of_display(chars, length, d, policy);
    check(display_column_of_byte(chars, length, b, policy) >= d);
  }
}

// exact: the set maps each of its characters to one code point and back.
void round_trip(const char *unit_set, bool exact, const unsigned char *text, size_t length)
{
  bool ok;
  charset_conversion_buffer units = convert(unit_set, "UTF-8", text, length, &ok);
  if (exact && ok && utf8_is_valid(text, length)) {
    charset_conversion_buffer back = convert("UTF-8", unit_set, units.text, units.used, &ok);
    check(ok && back.used == length && (length == 0 || std::memcmp(back.text, text, length) == 0));
    std::free(back.text);
  }
  std::free(units.text);
  // Any bytes as units: converting back never fails on room.
  charset_conversion_buffer utf8 = convert("UTF-8", unit_set, text, length, &ok);
  std::free(utf8.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0) return 0;
  static const struct {
    const char *name;
    bool exact;
  } sets[] = {{"UTF-16LE", true},   {"UTF-16BE", true}, {"UTF-32LE", true}, {"UTF-32BE", true},
              {"ISO-8859-1", true}, {"GB18030", false}, {"UTF-8", true},    {"IBM1047", false}};
  const unsigned selector = data[0];
  const unsigned char *text = data + 1;
  const size_t length = size - 1;

  walk_widths(text, length, int(selector % 9) + 1);
  const char *set = sets[(selector >> 4) % 8].name;
  round_trip(set, sets[(selector >> 4) % 8].exact, text, length);

  auto *buffer = static_cast<unsigned char *>(std::malloc(length + 1));
  if (length) std::memcpy(buffer, text, length);
  unsigned char *start = nullptr;
  size_t converted_length = 0;
  unsigned char *converted =
      cpp_convert_source_buffer(nullptr, set, buffer, length + 1, length, &start, &converted_length);
  if (converted) {
    check(converted[converted_length] == '\n' || converted[converted_length] == '\r');
    for (int i = 1; i < 16; i++) check(converted[converted_length + i] == 0);
  }
  std::free(start);
  return 0;
}
