// Quotes of the C and C.UTF-8 locales, display widths and identifiers
// printable in the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/localization.h"
#include "engine_fixture.h"

namespace {

// Switches the process between the C and C.UTF-8 locales and checks what follows from it: the
// quotes in messages, display widths, identifier escaping and catalogue look-ups. The environment
// variable has to be set before init_localization, which refreshes the shared quote and charset
// variables that the tests read. The fixture goes back to the C locale after a test.
void use_locale(const char* name)
{
    setenv("LC_ALL", name, 1);
    init_localization();
}

class localization : public captured_engine {
protected:
    // The locale outlives the test, so it is reset here, before the base class takes its engine
    // down.
    void TearDown() override
    {
        use_locale("C");
        captured_engine::TearDown();
    }
};

TEST_F(localization, c_locale_quotes)
{
    use_locale("C");
    EXPECT_STREQ(quote_open_text, "'");
    EXPECT_STREQ(quote_close_text, "'");
    EXPECT_FALSE(locale_is_utf8);
    // Location 0 names no file, so the message starts with the program name.
    error_at(location_t(0), "unknown option %qs", "-x");
    EXPECT_EQ(output(), "tov: error: unknown option '-x'\n");
}

TEST_F(localization, utf8_locale_quotes)
{
    use_locale("C.UTF-8");
    // Stops the test here if the system lacks this locale, and shows the charset found instead.
    ASSERT_TRUE(locale_is_utf8) << locale_charset_name;
    EXPECT_STREQ(quote_open_text, "\xe2\x80\x98");
    EXPECT_STREQ(quote_close_text, "\xe2\x80\x99");
    error_at(location_t(0), "%<-pipe%> and %qs", "x");
    EXPECT_EQ(output(), "tov: error: \xe2\x80\x98-pipe\xe2\x80\x99 and \xe2\x80\x98x\xe2\x80\x99\n");
}

TEST_F(localization, display_widths)
{
    use_locale("C.UTF-8");
    EXPECT_EQ(message_display_width("abc"), 3);
    EXPECT_EQ(message_display_width("\xe6\x97\xa5\xe6\x9c\xac"), 4);  // two wide characters
    // One wide character and an x take 2 + 1 = 3 columns, not 4 bytes. The caller frees the
    // result.
    char* spaces = spaces_for_message("\xe6\x97\xa5x");
    EXPECT_STREQ(spaces, "   ");
    std::free(spaces);
}

// Text that needs no change comes back as the same pointer and must not be freed; changed text is
// a new block the caller frees.
TEST_F(localization, identifiers_in_the_locale)
{
    use_locale("C.UTF-8");
    const char* plain = "name";
    EXPECT_EQ(identifier_to_locale_text(plain), plain);
    const char* accented = "caf\xc3\xa9";
    EXPECT_EQ(identifier_to_locale_text(accented), accented);

    // One control byte makes the whole text count as unprintable, so even the valid accented
    // letter is written byte by byte in octal.
    const char* control = identifier_to_locale_text("a\x01\xc3\xa9");
    EXPECT_STREQ(control, "a\\001\\303\\251");
    std::free(const_cast<char*>(control));

    use_locale("C");
    const char* escaped = identifier_to_locale_text(accented);
    EXPECT_STREQ(escaped, "caf\\U000000e9");
    std::free(const_cast<char*>(escaped));
    // A lead byte without its continuation is not UTF-8, so there is no character to name and the
    // byte appears in octal.
    const char* invalid = identifier_to_locale_text("x\xc3");
    EXPECT_STREQ(invalid, "x\\303");
    std::free(const_cast<char*>(invalid));
}

// A Latin-1 locale, as init_localization records one: characters of the
// set are converted, others written as universal character names.
TEST_F(localization, identifiers_converted_to_a_latin1_locale)
{
    use_locale("C");
    // Set by hand, so no Latin-1 locale has to be installed.
    locale_charset_name = "ISO-8859-1";
    locale_is_utf8 = false;
    const char* latin1 = identifier_to_locale_text("caf\xc3\xa9");
    EXPECT_STREQ(latin1, "caf\xe9");
    std::free(const_cast<char*>(latin1));
    const char* euro = identifier_to_locale_text("x\xe2\x82\xac");
    EXPECT_STREQ(euro, "x\\U000020ac");
    std::free(const_cast<char*>(euro));
    // The result shrinks from 8 bytes to 4 and must still end in the right place.
    const char* longer = identifier_to_locale_text("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_STREQ(longer, "\xe9\xe9\xe9\xe9");
    std::free(const_cast<char*>(longer));
}

TEST_F(localization, untranslated_catalogue_lookups)
{
    use_locale("C");
    EXPECT_STREQ(diagnostic_translate("error: "), "error: ");
    EXPECT_STREQ(diagnostic_translate_plural("%d file", "%d files", 1), "%d file");
    EXPECT_STREQ(diagnostic_translate_plural("%d file", "%d files", 2), "%d files");
}

}  // namespace
