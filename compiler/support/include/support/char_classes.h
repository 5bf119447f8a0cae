// Byte classification and hexadecimal digit values as constant tables.
#pragma once

#include <array>
#include <cstdint>

enum char_class_bits : std::uint16_t {
    CHAR_CLASS_IDSTART = 0x01,  // 'A'-'Z', 'a'-'z', '_'
    CHAR_CLASS_IDCHAR = 0x02,   // the above and '0'-'9'
    CHAR_CLASS_DIGIT = 0x04,    // '0'-'9'
    CHAR_CLASS_XDIGIT = 0x08,   // '0'-'9', 'a'-'f', 'A'-'F'
    CHAR_CLASS_BLANK = 0x10,    // NUL, tab, vertical tab, form feed, space
    CHAR_CLASS_NEWLINE = 0x20,  // '\n', '\r'
};

extern const std::array<std::uint16_t, 256> char_class_table;

inline bool char_has_class(unsigned char c, std::uint16_t bits) { return (char_class_table[c] & bits) != 0; }
inline bool is_idstart(unsigned char c) { return char_has_class(c, CHAR_CLASS_IDSTART); }
inline bool is_idchar(unsigned char c) { return char_has_class(c, CHAR_CLASS_IDCHAR); }
inline bool is_digit_char(unsigned char c) { return char_has_class(c, CHAR_CLASS_DIGIT); }
inline bool is_xdigit_char(unsigned char c) { return char_has_class(c, CHAR_CLASS_XDIGIT); }
inline bool is_blank_char(unsigned char c) { return char_has_class(c, CHAR_CLASS_BLANK); }
inline bool is_newline_char(unsigned char c) { return char_has_class(c, CHAR_CLASS_NEWLINE); }
// Blank or newline.
inline bool is_space_char(unsigned char c) { return char_has_class(c, CHAR_CLASS_BLANK | CHAR_CLASS_NEWLINE); }

// Value of a hexadecimal digit, HEX_NOT_A_DIGIT for any other byte.
inline constexpr unsigned char HEX_NOT_A_DIGIT = 99;
extern const std::array<unsigned char, 256> hex_value_table;
inline bool hex_digit_p(unsigned char c) { return hex_value_table[c] != HEX_NOT_A_DIGIT; }
inline unsigned hex_value(unsigned char c) { return hex_value_table[c]; }

// Kept for callers that initialise the table; it is constant, so this does nothing.
void hex_table_init();
