// Every message format directive, as a table, and the malformed formats.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic_path.h"
#include "diagnostics/pretty_printer.h"

namespace {

// Formats in two steps, pp_format and then pp_output_formatted_text, and returns what they leave
// in the buffer. The text structure holds the address of args, so va_end waits until both steps
// are done.
std::string format_with(pp_context& printer, int saved_errno, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatted_text_args text = {format, &args, saved_errno, nullptr, nullptr};
    pp_format(&printer, &text);
    pp_output_formatted_text(&printer);
    va_end(args);
    // The text is copied out before the buffer is cleared, so the result outlives the clearing and
    // the next call on the same printer starts empty.
    std::string result = pp_buffered_text(&printer);
    pp_clear_buffer(&printer);
    return result;
}

// Uses a local named printer, so a test must declare one first. The expected text leads because
// the format and its values fill the variadic part.
#define FORMATS(expected, ...) EXPECT_EQ(format_with(printer, 0, __VA_ARGS__), expected)

TEST(format_directives, literal_directives)
{
    pp_context printer;
    FORMATS("100%", "100%%");
    FORMATS("'-pipe'", "%<-pipe%>");
    FORMATS("it's", "it%'s");
    FORMATS("plain", "plain%R");
    FORMATS("", "");
    // %} closes a link that was never opened, as %R above ends a colour that was never started;
    // both add nothing here.
    FORMATS("end", "end%}");
}

TEST(format_directives, integers)
{
    pp_context printer;
    FORMATS("-5 -6", "%d %i", -5, -6);
    FORMATS("-7 -8", "%ld %lld", -7l, -8ll);
    // 4294967295 has all 32 bits set, so treating it as signed would print -1.
    FORMATS("4294967295 9", "%u %lu", 4294967295u, 9ul);
    FORMATS("18446744073709551615", "%llu", 18446744073709551615ull);
    FORMATS("17 ff ff", "%o %x %lx", 15u, 255u, 255ul);
    // The casts matter: a variadic call doesn't convert to the type the directive reads, so a
    // plain int wouldn't do for a 64-bit one. %wx adds 0x, while %x and %lx don't.
    FORMATS("0xff -9 9 17", "%wx %wd %wu %wo", uint64_t(255), int64_t(-9), uint64_t(9), uint64_t(15));
    FORMATS("'42'", "%qd", 42);
}

TEST(format_directives, characters_and_strings)
{
    pp_context printer;
    // Byte 1 is not printable, so the quoted form spells it out, whereas the plain %c below passes
    // it through.
    FORMATS("a 'b' '\\x01'", "%c %qc %qc", 'a', 'b', 1);
    FORMATS("\x01", "%c", 1);
    FORMATS("x 'x'", "%s %qs", "x", "x");
    FORMATS("'a\\x01'", "%qs", "a\x01");
    FORMATS("1.500000", "%f", 1.5);
    FORMATS("0x1234", "%p", reinterpret_cast<void*>(0x1234));
}

TEST(format_directives, precision_strings)
{
    pp_context printer;
    FORMATS("abc", "%.*s", 3, "abcdef");
    FORMATS("a", "%.2s", "a");
    FORMATS("ab", "%.2s", "abcdef");
    FORMATS("abcdef", "%.*s", -1, "abcdef");
    // With numbered arguments the star is numbered too: the precision 2 is argument 1 and "abc" is
    // argument 2, which gives "ab".
    FORMATS("x=ab!", "x=%2$.*1$s!", 2, "abc");
}

TEST(format_directives, numbered_arguments)
{
    pp_context printer;
    FORMATS("a 5", "%2$s %1$d", 5, "a");
    FORMATS("b a b", "%2$s %1$s %3$s", "a", "b", "b");
}

TEST(format_directives, integer_arrays)
{
    pp_context printer;
    const int values[] = {1, 2, 3};
    // %Z takes two arguments, the int pointer and an unsigned count, hence the u suffix.
    FORMATS("[1, 2, 3]", "[%Z]", values, 3u);
    FORMATS("[]", "[%Z]", values, 0u);
}

TEST(format_directives, saved_errno_text)
{
    pp_context printer;
    // errno differs from the saved value, so a %m that read errno instead of the saved number
    // would print another message.
    errno = EACCES;
    EXPECT_EQ(format_with(printer, ENOENT, "open: %m"), "open: No such file or directory");
}

TEST(format_directives, colours_hyperlinks_and_events)
{
    pp_context printer;
    printer.show_color = true;
    FORMATS("'\33[01m\33[Kx\33[m\33[K'", "%qs", "x");
    FORMATS("\33[01;31m\33[Kbad\33[m\33[K", "%rbad%R", "error");
    // The quote marks lie outside the inner colour, and each of the two colour starts has its own
    // reset.
    FORMATS("\33[01m\33[K'\33[01m\33[Kq\33[m\33[K'\33[m\33[K", "%r%<q%>%R", "locus");
    const diagnostic_event_id id = 1;
    // The printed number is the id plus one, so id 1 shows as (2).
    FORMATS("at \33[01;36m\33[K(2)\33[m\33[K", "at %@", &id);
    printer.show_color = false;
    FORMATS("(2)", "%@", &id);
    printer.url_format = URL_FORMAT_BEL;
    FORMATS("\33]8;;http://x\alink\33]8;;\a", "%{link%}", "http://x");
    printer.url_format = URL_FORMAT_NONE;
    FORMATS("link", "%{link%}", "http://x");
}

// Client hook for %E: it returns false for other directives, and for its own it reads the argument
// from the shared list, so that the next directive finds the one after it.
bool decode_e(pp_context* printer, formatted_text_args* text, const char* spec, int, bool, bool plus, bool, bool* quote,
              const char**)
{
    if (spec[0] != 'E')
        return false;
    pp_put_string(printer, plus ? "<E+>" : "<E>");
    pp_put_string(printer, va_arg(*text->args, const char*));
    *quote = false;
    return true;
}

TEST(format_directives, client_decoder)
{
    pp_context printer;
    printer.format_decoder = decode_e;
    FORMATS("<E>x <E+>y", "%E %+E", "x", "y");
    FORMATS("'<E>z", "%qE", "z");  // the hook suppressed the closing quote
}

class malformed_formats : public ::testing::TestWithParam<const char*> {};

TEST_P(malformed_formats, are_internal_errors)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    pp_context printer;
    // The formats share these three arguments, two strings and an int, so the fault lies in the
    // format itself.
    EXPECT_DEATH(format_with(printer, 0, GetParam(), "a", "b", 1), "internal compiler error: in pp_format");
}

// Among the cases are mixed numbered and plain directives, an argument used twice, argument 2 used
// without argument 1, and %E with no decoder installed.
INSTANTIATE_TEST_SUITE_P(table, malformed_formats,
                         ::testing::Values("trailing %", "%1$s %s", "%s %2$s", "%qqs", "%wls", "%lllu", "%31$s", "%2$s",
                                           "%1$s %1$s", "%.*d", "%.x", "%1", "%E", "%2$.*2$s %1$s"));

}  // namespace
