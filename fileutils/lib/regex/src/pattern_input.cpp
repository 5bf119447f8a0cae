#include "pattern_input.h"

#include "automaton.h"
#include "fileutils/pattern.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <cwctype>

namespace {

unsigned char translated(const pattern_input &input, unsigned char b) {
  return input.translation ? input.translation[b] : b;
}

// Single-byte conversion: translation, then upper case when folding.
void convert_bytes(pattern_input &input) {
  auto &out = input.converted_storage;
  for (std::int64_t i = 0; i < input.raw_length; ++i) {
    unsigned char b = translated(input, input.raw_text[i]);
    if (input.ignore_case)
      b = static_cast<unsigned char>(std::toupper(b));
    out[static_cast<std::size_t>(i)] = b;
  }
}

// Appends one character to the converted text: its bytes, its wide value
// and, per byte, the raw offset it came from.
struct converted_output {
  std::vector<unsigned char> bytes;
  std::vector<std::int32_t> wide;
  std::vector<std::int64_t> offsets;
  bool length_changed = false;

  void add(const unsigned char *p, std::size_t length, wchar_t wc, std::int64_t raw,
           std::size_t raw_length) {
    for (std::size_t k = 0; k < length; ++k) {
      bytes.push_back(p[k]);
      wide.push_back(k == 0 ? static_cast<std::int32_t>(wc) : NO_CHAR_HERE);
      std::size_t from = k < raw_length ? k : raw_length - 1;
      offsets.push_back(raw + static_cast<std::int64_t>(from));
    }
  }
};

// Multibyte conversion: one wide character per position that begins one;
// with folding every character becomes its upper-case form.
void convert_wide(pattern_input &input) {
  const std::int64_t n = input.raw_length;
  unsigned char scratch[MB_LEN_MAX];
  converted_output out;
  out.bytes.reserve(static_cast<std::size_t>(n) + 1);
  out.wide.reserve(static_cast<std::size_t>(n) + 1);
  out.offsets.reserve(static_cast<std::size_t>(n) + 1);
  std::int64_t i = 0;
  while (i < n) {
    std::size_t avail = static_cast<std::size_t>(n - i);
    const unsigned char *p = input.raw_text + i;
    if (input.translation) {
      std::size_t take = avail < static_cast<std::size_t>(input.max_char_bytes)
                             ? avail
                             : static_cast<std::size_t>(input.max_char_bytes);
      for (std::size_t k = 0; k < take; ++k)
        scratch[k] = input.translation[p[k]];
      p = scratch;
      avail = take;
    }
    wchar_t wc = 0;
    std::mbstate_t saved = input.decode_state;
    std::size_t r = std::mbrtowc(&wc, reinterpret_cast<const char *>(p), avail,
                                 &input.decode_state);
    const bool decoded = r != static_cast<std::size_t>(-1) &&
                         r != static_cast<std::size_t>(-2) && r != 0;
    if (!decoded) {
      input.decode_state = saved;
      wc = p[0];
      r = 1;
    }
    const unsigned char *emit = p;
    std::size_t emit_length = r;
    char folded[MB_LEN_MAX];
    // A byte that begins no character stands for itself: it has no case.
    if (input.ignore_case && decoded) {
      wint_t upper = std::towupper(static_cast<wint_t>(wc));
      std::mbstate_t state{};
      std::size_t length = upper == static_cast<wint_t>(wc)
                               ? static_cast<std::size_t>(-1)
                               : std::wcrtomb(folded, static_cast<wchar_t>(upper), &state);
      if (length != static_cast<std::size_t>(-1)) {
        emit = reinterpret_cast<const unsigned char *>(folded);
        emit_length = length;
        wc = static_cast<wchar_t>(upper);
        out.length_changed |= length != r;
      }
    }
    out.add(emit, emit_length, wc, i, r);
    i += static_cast<std::int64_t>(r);
  }
  out.offsets.push_back(n);
  out.wide.push_back(0);
  if (input.converted_owned) {
    out.bytes.push_back(0);
    input.converted_storage.swap(out.bytes);
    input.converted = input.converted_storage.data();
  }
  input.wide.swap(out.wide);
  if (out.length_changed) {
    input.raw_offsets.swap(out.offsets);
    input.offsets_in_use = true;
  }
  input.logical_length = static_cast<std::int64_t>(input.wide.size()) - 1;
}

int open_common(pattern_input &input, const unsigned char *text,
                std::int64_t length, const unsigned char *translation,
                bool ignore_case, const pattern_automaton &dfa) {
  input = pattern_input{};
  input.raw_text = text;
  input.raw_length = length;
  input.logical_length = length;
  input.stop = length;
  input.translation = translation;
  input.ignore_case = ignore_case;
  input.converted_owned = translation != nullptr || ignore_case;
  input.max_char_bytes = dfa.max_char_bytes;
  input.is_utf8 = dfa.is_utf8;
  input.ascii_incompatible = dfa.ascii_incompatible;
  input.word_chars = &dfa.word_chars;
  input.word_ops_used = dfa.word_ops_used;
  input.anchors_at_newline = dfa.anchors_at_newline;
  std::size_t size = static_cast<std::size_t>(length) + 1;
  if (input.converted_owned) {
    input.converted_storage.assign(size, 0);
    input.converted = input.converted_storage.data();
  } else {
    input.converted = text;
  }
  if (input.multibyte())
    convert_wide(input);
  else if (input.converted_owned)
    convert_bytes(input);
  input.valid_length = input.logical_length;
  input.stop = input.logical_length;
  return PATTERN_OK;
}

}  // namespace

std::int64_t pattern_input::raw_offset_of(std::int64_t i) const {
  if (!offsets_in_use)
    return i;
  if (i >= logical_length)
    return raw_length;
  return raw_offsets[static_cast<std::size_t>(i)];
}

std::int64_t pattern_input::converted_index_of(std::int64_t raw) const {
  if (!offsets_in_use)
    return raw;
  if (raw >= raw_length)
    return logical_length;
  // The first character start whose raw offset is at least `raw`.
  std::int64_t low = 0;
  std::int64_t high = logical_length;
  while (low < high) {
    std::int64_t mid = low + (high - low) / 2;
    if (raw_offsets[static_cast<std::size_t>(mid)] < raw)
      low = mid + 1;
    else
      high = mid;
  }
  while (low < logical_length && !begins_char(low))
    ++low;
  return low;
}

std::int64_t pattern_input::char_length(std::int64_t i) const {
  if (!multibyte())
    return 1;
  std::int64_t n = 1;
  while (i + n < valid_length && wide_at(i + n) == NO_CHAR_HERE)
    ++n;
  return n;
}

int pattern_input_open_for_compile(pattern_input &input,
                                   const unsigned char *pattern,
                                   std::int64_t length,
                                   const unsigned char *translation,
                                   bool ignore_case,
                                   const pattern_automaton &dfa) {
  return open_common(input, pattern, length, translation, ignore_case, dfa);
}

int pattern_input_open_for_match(pattern_input &input,
                                 const unsigned char *subject,
                                 std::int64_t length,
                                 const unsigned char *translation,
                                 bool ignore_case,
                                 const pattern_automaton &dfa) {
  return open_common(input, subject, length, translation, ignore_case, dfa);
}

namespace {

unsigned text_start_context(int eflags) {
  return (eflags & REG_NOTBOL) ? CTX_BUFFER_START : CTX_BUFFER_START | CTX_NEWLINE;
}

}  // namespace

unsigned pattern_input_context_at(const pattern_input &input, std::int64_t index,
                                  int eflags) {
  if (index < 0)
    return text_start_context(eflags);
  if (index >= input.logical_length)
    return (eflags & REG_NOTEOL) ? CTX_BUFFER_END : CTX_BUFFER_END | CTX_NEWLINE;
  if (input.multibyte()) {
    while (index >= 0 && input.wide_at(index) == NO_CHAR_HERE)
      --index;
    if (index < 0)
      return text_start_context(eflags);
    std::int32_t wc = input.wide_at(index);
    if (input.word_ops_used && (wc == L'_' || std::iswalnum(static_cast<wint_t>(wc))))
      return CTX_WORD;
    if (wc == L'\n' && input.anchors_at_newline)
      return CTX_NEWLINE;
    return 0;
  }
  unsigned char b = input.converted[index];
  if (input.word_chars->contains(b))
    return CTX_WORD;
  if (b == '\n' && input.anchors_at_newline)
    return CTX_NEWLINE;
  return 0;
}
