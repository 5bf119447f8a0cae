// The yes/no answer matcher in the C locale.
#include "fileutils/yes_no.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <unistd.h>

namespace {

// Makes standard input read the given text for one test.
class StandardInput {
public:
    // mkstemp writes the real name into the array, which is why it is not a pointer to a literal.
    // The file is unlinked only after freopen has opened it by name; the open stream keeps it
    // readable. Standard input stays redirected when the object goes away.
    explicit StandardInput(const std::string& text)
    {
        char name[] = "/tmp/yes-no-XXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        EXPECT_NE(std::freopen(name, "r", stdin), nullptr);
        unlink(name);
    }
};

}  // namespace

// The first character decides: 1 for yes, 0 for no, and -1 for anything else, including an empty
// reply or a leading blank.
TEST(YesNo, ClassifiesRepliesInTheCLocale)
{
    const struct {
        const char* reply;
        int expected;
    } cases[] = {
        {"y", 1},    {"Y", 1}, {"yes", 1},    {"yolo and more", 1}, {"n", 0},    {"No", 0},
        {"nope", 0}, {"", -1}, {"maybe", -1}, {" y", -1},           {"\ty", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_answer(c.reply), c.expected) << '"' << c.reply << '"';
}

// Only the first line counts, so the "no" after "yes please" is ignored. A last line without a
// newline is still read, and no input at all means no.
TEST(YesNo, ReadsOneLineFromStandardInput)
{
    const struct {
        const char* input;
        bool expected;
    } cases[] = {
        {"y\n", true}, {"yes please\nno\n", true}, {"y", true}, {"n\n", false}, {"\n", false},
        {"", false},   {"  y\n", false},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so reading starts at the beginning of its own text.
        StandardInput input(c.input);
        EXPECT_EQ(answer_is_yes(), c.expected) << '"' << c.input << '"';
    }
}

TEST(YesNo, PosixFlagPrefersTheLocaleItem)
{
    // The environment is shared by the whole process; the test leaves the variable unset.
    unsetenv("POSIXLY_CORRECT");
    EXPECT_STREQ(answer_pattern("^[yY]", YESEXPR, false), "^[yY]");
    EXPECT_STREQ(answer_pattern("^[nN]", NOEXPR, true), "^[nN]");
    setenv("POSIXLY_CORRECT", "", 1);
    EXPECT_EQ(classify_answer("Y"), 1);
    unsetenv("POSIXLY_CORRECT");
}

TEST(YesNo, CompilesEachPatternOnce)
{
    answer_pattern_cache cache;
    EXPECT_EQ(answer_pattern_match("ja", "^[jJ]", cache), 1);
    // These two are compared as addresses below: a second call with the same pattern must keep
    // both.
    const char* kept = cache.text;
    const pattern_automaton* compiled = cache.compiled.automaton;
    EXPECT_EQ(answer_pattern_match("nein", "^[jJ]", cache), 0);
    EXPECT_EQ(cache.text, kept);
    EXPECT_EQ(cache.compiled.automaton, compiled);
    EXPECT_EQ(answer_pattern_match("si", "^[sS]", cache), 1);
    EXPECT_STREQ(cache.text, "^[sS]");
    // The open bracket does not compile; the cache must then hold no text.
    EXPECT_EQ(answer_pattern_match("x", "^[", cache), -1);
    EXPECT_EQ(cache.text, nullptr);
}
