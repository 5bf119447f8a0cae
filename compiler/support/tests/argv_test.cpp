/*
 * Checks the splitting, copying, quoting and response-file expansion of argument vectors, which
 * are null-terminated arrays of C strings. The helpers turn such vectors into C++ strings before
 * releasing them, so the tests compare values and hold no raw memory. Quoting is tested by
 * splitting its output again, and expansion by writing files into a test directory and naming them
 * with a leading @. Fatal expansions run in death-test children, because they end the process.
 */
#include "support/argv.h"

#include "test_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A null vector gives an empty result, the same as a vector that holds just its terminator, so a
// test that must tell them apart compares the pointer itself.
std::vector<std::string> as_strings(char** vector)
{
    std::vector<std::string> result;
    for (int i = 0; vector != nullptr && vector[i] != nullptr; ++i)
        result.emplace_back(vector[i]);
    return result;
}

std::vector<std::string> split(const char* text)
{
    char** vector = argv_split(text);
    std::vector<std::string> result = as_strings(vector);
    argv_free(vector);
    return result;
}

std::string quoted(const std::vector<const char*>& arguments)
{
    std::vector<const char*> vector = arguments;
    // write_argv_quoted receives no count, so the copy needs a terminating null that the caller's
    // list lacks.
    vector.push_back(nullptr);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    EXPECT_EQ(write_argv_quoted(vector.data(), stream), 0);
    // The stream sets buffer and size when it is flushed or closed, so both may be read only after
    // this call, and the buffer then belongs to the caller.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Runs expand_response_files over program and arguments.
struct expansion {
    std::vector<std::string> arguments;
    bool replaced;
};

expansion expand(const std::vector<std::string>& arguments)
{
    std::vector<char*> vector;
    // The vector borrows the characters of the strings in arguments, which must outlive the
    // expansion.
    for (const auto& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    // A changed pointer is how the caller learns that a new vector was made; the count is updated
    // along with it.
    char** original = vector.data();
    char** result = original;
    int count = static_cast<int>(arguments.size());
    expand_response_files(&count, &result);
    expansion outcome{as_strings(result), result != original};
    EXPECT_EQ(static_cast<int>(outcome.arguments.size()), count);
    // Only a replaced vector may go to argv_free, since otherwise result still points into the
    // local std::vector. The strings were copied into outcome before this.
    if (outcome.replaced)
        argv_free(result);
    return outcome;
}

using strings = std::vector<std::string>;

}  // namespace

TEST(ArgvSplit, QuotesAndBackslashes)
{
    // The less obvious rows: adjacent quoted pieces join into one argument, a backslash escapes
    // even inside single quotes, a trailing backslash disappears, and empty or blank text gives
    // one empty argument rather than none.
    struct {
        const char* text;
        strings arguments;
    } const cases[] = {
        {"a 'b c' \"d e\" f\\ g", {"a", "b c", "d e", "f g"}},
        {"'it''s'", {"its"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"end\\", {"end"}},
        {"", {""}},
        {"   ", {""}},
        {"  lead trail  ", {"lead", "trail"}},
        {"a\tb\nc\vd\fe\rf", {"a", "b", "c", "d", "e", "f"}},
        {"'a\\'b'", {"a'b"}},
        {"x\"\"y", {"xy"}},
        {"one two three four five six seven eight nine ten",
         {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text), c.arguments) << c.text;
    EXPECT_EQ(argv_split(nullptr), nullptr);
}

TEST(ArgvVectors, DuplicateCountAndFree)
{
    char** vector = argv_split("a b c");
    EXPECT_EQ(argv_count(vector), 3);
    // The copy is deep, with its own array and its own strings, so both vectors must be freed and
    // the order does not matter.
    char** copy = argv_duplicate(vector);
    EXPECT_NE(copy, vector);
    EXPECT_NE(copy[0], vector[0]);
    EXPECT_EQ(as_strings(copy), as_strings(vector));
    argv_free(copy);
    argv_free(vector);
    EXPECT_EQ(argv_count(nullptr), 0);
    EXPECT_EQ(argv_duplicate(nullptr), nullptr);
    argv_free(nullptr);
}

TEST(WriteArgvQuoted, WritesWhatSplitReadsBack)
{
    std::string text = quoted({"a b", "", "c"});
    // Each argument ends with a newline, a space is escaped by a backslash, and an empty argument
    // is written as two quotes, as it would otherwise vanish when read back.
    EXPECT_EQ(text, "a\\ b\n\"\"\nc\n");
    EXPECT_EQ(split(text.c_str()), (strings{"a b", "", "c"}));
    std::string awkward = quoted({"it's", "\"q\"", "back\\slash", "tab\there"});
    EXPECT_EQ(split(awkward.c_str()), (strings{"it's", "\"q\"", "back\\slash", "tab\there"}));
    const char* vector[] = {"x", nullptr};
    EXPECT_EQ(write_argv_quoted(vector, nullptr), 1);
}

TEST(WriteArgvQuoted, ReportsAFailedWrite)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Without buffering the write fails inside write_argv_quoted; with it, the error could stay
    // hidden until fclose, after the result was returned.
    std::setvbuf(full, nullptr, _IONBF, 0);
    const char* vector[] = {"x", nullptr};
    EXPECT_EQ(write_argv_quoted(vector, full), 1);
    std::fclose(full);
}

TEST(ExpandResponseFiles, ReplacesAtFilesInPlace)
{
    test_directory dir;
    std::string inner = dir.write("inner", "deep 'two words'\n");
    std::string outer = dir.write("outer", "first @" + inner + " last");
    std::string blank = dir.write("blank", " \n\t ");
    std::string unreadable_name = dir.file("missing");

    // The nested file is expanded where it stands: outer gives "first", the two arguments of
    // inner, then "last", between "-a" and "-b".
    expansion nested = expand({"prog", "-a", "@" + outer, "-b"});
    EXPECT_TRUE(nested.replaced);
    EXPECT_EQ(nested.arguments, (strings{"prog", "-a", "first", "deep", "two words", "last", "-b"}));

    // A file with nothing but white space removes its argument and adds none, unlike argv_split,
    // which gives one empty argument for blank text.
    expansion removed = expand({"prog", "@" + blank, "x"});
    EXPECT_EQ(removed.arguments, (strings{"prog", "x"}));

    // A name that cannot be opened and a lone @ stay as literal arguments, and the vector is not
    // replaced.
    expansion untouched = expand({"prog", "@" + unreadable_name, "plain", "@"});
    EXPECT_FALSE(untouched.replaced);
    EXPECT_EQ(untouched.arguments, (strings{"prog", "@" + unreadable_name, "plain", "@"}));

    expansion program_name_kept = expand({"@" + outer});
    EXPECT_FALSE(program_name_kept.replaced) << "index 0 is the program name";
}

TEST(ExpandResponseFilesDeath, TooManyAtFiles)
{
    test_directory dir;
    std::string self = dir.file("self");
    // The file names itself, so each expansion brings back the same argument and only the budget
    // ends the loop.
    test_directory::write_file(self, "@" + self);
    EXPECT_EXIT(expand({"tov", "@" + self}), ::testing::ExitedWithCode(1),
                "^tov: error: too many @-files encountered\n$");
}

TEST(ExpandResponseFilesDeath, TheBudgetCountsMissingFilesToo)
{
    std::vector<std::string> arguments{"tov"};
    for (int i = 0; i < 1999; ++i)
        arguments.push_back("@/no/such/file");
    // With the program name this makes 2000 arguments, 1999 of them @-files, which is still
    // allowed; the next one exceeds the budget though no file was ever opened.
    EXPECT_EQ(expand(arguments).arguments.size(), 2000u);
    arguments.push_back("@/no/such/file");
    EXPECT_EXIT(expand(arguments), ::testing::ExitedWithCode(1), "too many @-files encountered");
}

TEST(ExpandResponseFilesDeath, ADirectoryIsFatal)
{
    test_directory dir;
    EXPECT_EXIT(expand({"tov", "@" + dir.path()}), ::testing::ExitedWithCode(1),
                "^tov: error: @-file refers to a directory\n$");
}
