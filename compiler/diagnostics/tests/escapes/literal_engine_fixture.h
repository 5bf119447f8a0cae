// A preprocessor engine record for interpreting literals: its converters
// are opened from the options of a chosen language, and its diagnostic hook
// records every report with level, reason and formatted text.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/escapes.h"

struct seen_message {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    std::string text;

    bool operator==(const seen_message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const seen_message& m)
{
    return out << "{" << m.level << ", " << m.reason << ", \"" << m.text << "\"}";
}

enum class dialect {
    C90,
    C11,
    C11_PEDANTIC,
    CXX17,
    CXX20_STRICT,
    CXX23,
    CXX23_PEDANTIC
};

class literal_engine : public ::testing::Test {
protected:
    void SetUp() override { use(dialect::CXX23); }
    void TearDown() override { close(); }

    // Resets the options to those of d, with 8-bit char, 32-bit int and
    // wchar_t, little-endian, reopens the converters and forgets the reports.
    void use(dialect d)
    {
        close();
        messages().clear();
        engine = cpp_engine{};
        engine.on_diagnostic = record;
        cpp_option_set& o = engine.options;
        o.char_precision = 8;
        o.int_precision = 32;
        o.wchar_precision = 32;
        o.is_c99 = d != dialect::C90;
        o.is_cxx = d >= dialect::CXX17;
        o.lang = o.is_cxx ? (d == dialect::CXX17 ? CPP_LANG_ISO_CXX17 : CPP_LANG_ISO_CXX17 + 2) : 1;
        o.c11_name_chars = d != dialect::C90;
        o.xid_name_chars = d >= dialect::CXX23;
        o.delimited_escapes = o.size_suffix = d >= dialect::CXX23;
        o.iso_strict = d == dialect::CXX20_STRICT;
        o.pedantic = d == dialect::C11_PEDANTIC || d == dialect::CXX23_PEDANTIC;
        reopen();
    }

    // After changing character sets, widths or byte order.
    void reopen()
    {
        close();
        cpp_open_converters(&engine);
        opened = true;
    }

    void close()
    {
        if (opened)
            cpp_close_converters(&engine);
        opened = false;
    }

    // The interpreted bytes, the final NUL included; "failed" when the
    // interpretation fails.
    std::string interpret(const std::string& spelling, cpp_token_kind kind = CPP_STRING)
    {
        const counted_string token{static_cast<uint32_t>(spelling.size()),
                                   reinterpret_cast<const unsigned char*>(spelling.data())};
        counted_string out{};
        if (!cpp_interpret_strings(&engine, &token, 1, &out, kind))
            return "failed";
        std::string bytes(reinterpret_cast<const char*>(out.text), out.length);
        std::free(const_cast<unsigned char*>(out.text));
        return bytes;
    }

    static std::vector<seen_message>& messages()
    {
        static std::vector<seen_message> all;
        return all;
    }

    static bool record(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason, annotated_location*,
                       const char* message, va_list* arguments)
    {
        char text[512];
        va_list copy;
        va_copy(copy, *arguments);
        std::vsnprintf(text, sizeof text, message, copy);
        va_end(copy);
        messages().push_back({level, reason, text});
        return true;
    }

    cpp_engine engine{};
    bool opened = false;
};

// Shorthands for expected reports.
inline seen_message an_error(const std::string& text) { return {CPP_LEVEL_ERROR, CPP_WARN_NONE, text}; }
inline seen_message a_pedwarn(const std::string& text) { return {CPP_LEVEL_PEDWARN, CPP_WARN_NONE, text}; }
inline seen_message a_warning(const std::string& text, cpp_warning_reason reason = CPP_WARN_NONE)
{
    return {CPP_LEVEL_WARNING, reason, text};
}
inline seen_message a_note(const std::string& text) { return {CPP_LEVEL_NOTE, CPP_WARN_NONE, text}; }
