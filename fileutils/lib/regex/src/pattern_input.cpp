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

// Upper-cases one decoded character in place when its folded form keeps
// the encoded length; otherwise the character stays as written.
void fold_char(pattern_input &input, std::int64_t at, std::size_t length,
               wchar_t &wc) {
  wint_t upper = std::towupper(static_cast<wint_t>(wc));
  if (upper == static_cast<wint_t>(wc))
    return;
  char encoded[MB_LEN_MAX];
  std::mbstate_t state{};
  std::size_t n = std::wcrtomb(encoded, static_cast<wchar_t>(upper), &state);
  if (n != length)
    return;
  std::memcpy(&input.converted_storage[static_cast<std::size_t>(at)], encoded, n);
  wc = static_cast<wchar_t>(upper);
}

// Multibyte conversion: one wide character per position that begins one.
void convert_wide(pattern_input &input) {
  const std::int64_t n = input.raw_length;
  unsigned char scratch[MB_LEN_MAX];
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
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) ||
        r == 0) {
      input.decode_state = saved;
      wc = p[0];
      r = 1;
    }
    if (input.converted_owned) {
      for (std::size_t k = 0; k < r; ++k)
        input.converted_storage[static_cast<std::size_t>(i) + k] = p[k];
      if (input.ignore_case)
        fold_char(input, i, r, wc);
    }
    input.wide[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(wc);
    for (std::size_t k = 1; k < r; ++k)
      input.wide[static_cast<std::size_t>(i) + k] = NO_CHAR_HERE;
    i += static_cast<std::int64_t>(r);
  }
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
  if (input.multibyte()) {
    input.wide.assign(size, 0);
    convert_wide(input);
  } else if (input.converted_owned) {
    convert_bytes(input);
  }
  input.valid_length = length;
  return PATTERN_OK;
}

}  // namespace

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

unsigned pattern_input_context_at(const pattern_input &input, std::int64_t index,
                                  int eflags) {
  if (index < 0)
    return (eflags & REG_NOTBOL) ? CTX_BUFFER_START
                                 : CTX_BUFFER_START | CTX_NEWLINE;
  if (index >= input.logical_length)
    return (eflags & REG_NOTEOL) ? CTX_BUFFER_END : CTX_BUFFER_END | CTX_NEWLINE;
  if (input.multibyte()) {
    while (index >= 0 && input.wide_at(index) == NO_CHAR_HERE)
      --index;
    if (index < 0)
      return (eflags & REG_NOTBOL) ? CTX_BUFFER_START
                                   : CTX_BUFFER_START | CTX_NEWLINE;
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
