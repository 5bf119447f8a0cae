/*
 * Checks the list of predefined standard macros that an engine reports, where each entry is a name
 * and a value joined by a space. One test walks through the language modes, the other changes
 * engine options after the engine is made. Both compare whole vectors, so a changed order or an
 * extra entry fails as well as a wrong value.
 */
#include "engine/standard_macros.h"
#include "engine_fixture.h"

#include <string>
#include <vector>

namespace {

using standard_macros = engine_fixture;

// Copies the entries from texts up to count into strings, so that comparisons look at characters
// and not at pointers.
std::vector<std::string> texts_of(const cpp_engine* engine, int hosted)
{
    const standard_macro_list list = cpp_standard_macro_texts(engine, hosted);
    return {list.texts, list.texts + list.count};
}

TEST_F(standard_macros, texts_by_language)
{
    using texts = std::vector<std::string>;
    struct {
        cpp_language language;
        texts expected;
    } const cases[] = {
        {LANG_VAM_C89, {"__STDC__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_C94, {"__STDC__ 1", "__STDC_VERSION__ 199409L", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_C99, {"__STDC__ 1", "__STDC_VERSION__ 199901L", "__STDC_HOSTED__ 1"}},
        {LANG_VAM_C11,
         {"__STDC__ 1", "__STDC_VERSION__ 201112L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_C17,
         {"__STDC__ 1", "__STDC_VERSION__ 201710L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_C2X,
         {"__STDC__ 1", "__STDC_VERSION__ 202000L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_CXX98, {"__STDC__ 1", "__cplusplus 199711L", "__STDC_HOSTED__ 1"}},
        {LANG_VAM_CXX11,
         {"__STDC__ 1", "__cplusplus 201103L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_CXX14,
         {"__STDC__ 1", "__cplusplus 201402L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_CXX17,
         {"__STDC__ 1", "__cplusplus 201703L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_VAM_CXX20,
         {"__STDC__ 1", "__cplusplus 202002L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ISO_CXX23,
         {"__STDC__ 1", "__cplusplus 202100L", "__STDC_UTF_16__ 1", "__STDC_UTF_32__ 1", "__STDC_HOSTED__ 1"}},
        {LANG_ASSEMBLER, {"__STDC__ 1", "__ASSEMBLER__ 1", "__STDC_HOSTED__ 1"}},
    };
    for (const auto& c : cases) {
        // The trace names the language in a failure, which the compared vectors alone would not
        // show.
        SCOPED_TRACE(c.language);
        make_engine(c.language);
        EXPECT_EQ(texts_of(engine, 1), c.expected);
    }
}

TEST_F(standard_macros, option_dependent_texts)
{
    make_engine(LANG_VAM_CXX98);
    // Unicode literals alone do not bring in the __STDC_UTF_16__ and __STDC_UTF_32__ entries:
    // C++98 stays without them.
    engine->options.unicode_literals = 1;
    EXPECT_EQ(texts_of(engine, 0),
              (std::vector<std::string>{"__STDC__ 1", "__cplusplus 199711L", "__STDC_HOSTED__ 0"}));

    make_engine(LANG_VAM_C89);
    // Traditional mode drops __STDC__, and __OBJC__ comes after the hosted entry.
    engine->options.traditional = 1;
    engine->options.is_objc = 1;
    EXPECT_EQ(texts_of(engine, 1), (std::vector<std::string>{"__STDC_HOSTED__ 1", "__OBJC__ 1"}));

    make_engine(LANG_VAM_C89);
    // This option removes __STDC__ from the list in the VAM mode, while the ISO mode below still
    // lists it as 1.
    engine->options.stdc_zero_in_system_headers = 1;
    EXPECT_EQ(texts_of(engine, 1), (std::vector<std::string>{"__STDC_HOSTED__ 1"}));

    make_engine(LANG_ISO_C89);
    engine->options.stdc_zero_in_system_headers = 1;
    EXPECT_EQ(texts_of(engine, 1), (std::vector<std::string>{"__STDC__ 1", "__STDC_HOSTED__ 1"}));
}

}  // namespace
