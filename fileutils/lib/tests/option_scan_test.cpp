/*
 * Checks the command-line option scanner and the matching of argument words against a list. A scan
 * test builds an argument vector, scans it, and compares the results, the final index and often
 * the permuted order. The plain scanner keeps its state in the globals optind, optarg, opterr and
 * optopt, so the fixture resets the index and the error switch, and a test that scans a second
 * vector sets optind to 0 first. The word tests use a list of names with a parallel array of
 * values.
 */
#include "fileutils/arg_match.h"
#include "fileutils/option_scan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An argument vector the scanner may permute.
class Args {
public:
    Args(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            storage_.emplace_back(w);
        // Pointers are taken only once storage_ is complete, because growing the vector moves the
        // strings and would leave earlier pointers dangling. The closing null stands at
        // argv[argc], as in main.
        for (auto& s : storage_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage_.size()); }
    char** argv() { return pointers_.data(); }
    // Reads through pointers_, which the scanner reorders; storage_ keeps the original order. The
    // program name is left out.
    std::string joined() const
    {
        std::string out;
        for (int i = 1; i < argc(); ++i)
            out += std::string(i > 1 ? " " : "") + pointers_[i];
        return out;
    }

private:
    std::vector<std::string> storage_;
    // These point into storage_, so a copied Args would still refer to the strings of its source.
    // Pass it by reference.
    std::vector<char*> pointers_;
};

class OptionScan : public testing::Test {
protected:
    void SetUp() override
    {
        // The variable changes how operands are treated, so one inherited from the environment
        // must not leak in. An optind of 0 makes the scanner start afresh, dropping any position
        // left inside a group of letters.
        unsetenv("POSIXLY_CORRECT");
        optind = 0;
        opterr = 1;
    }
    void TearDown() override { unsetenv("POSIXLY_CORRECT"); }

    // Scans everything; each result as "c", "c=arg", "?" etc., then the operands.
    std::string scan(Args& args, const char* options, const long_option* table = nullptr, bool long_only = false)
    {
        std::string out;
        int c;
        int index = -1;
        while ((c = long_only ? option_next_long_only(args.argc(), args.argv(), options, table, &index)
                              : option_next(args.argc(), args.argv(), options, table, &index)) != -1) {
            if (!out.empty())
                out += ' ';
            // A result of 1 is an operand handed back in order and shows as "@". Options with a
            // flag pointer return 0, which has no readable form here, so their test calls the
            // scanner directly.
            out += c == 1 ? std::string("@") : std::string(1, static_cast<char>(c));
            if (optarg)
                out += std::string("=") + optarg;
        }
        // After the scan, optind is the index of the first remaining operand.
        out += " | " + std::to_string(optind);
        return out;
    }
};

int verbose_flag;

// The number after the name is 0 for no argument, 1 for a required one and 2 for an optional one.
// "verbose" has a flag pointer, so it stores 1 there and the call returns 0. Three names share
// "ver" with different results, while the two spellings of colour share theirs; the tests for
// abbreviations depend on both.
const long_option table[] = {
    {"mode", 1, nullptr, 'm'},   {"verbose", 0, &verbose_flag, 1}, {"version", 0, nullptr, 'V'},
    {"backup", 2, nullptr, 'b'}, {"verify", 0, nullptr, 'y'},      {"colour", 0, nullptr, 'c'},
    {"color", 0, nullptr, 'c'},  {nullptr, 0, nullptr, 0},
};

TEST_F(OptionScan, PermutesOperandsBehindOptions)
{
    Args args{"prog", "a", "-m", "644", "b"};
    EXPECT_EQ(scan(args, "m:"), "m=644 | 3");
    EXPECT_EQ(args.joined(), "-m 644 a b");

    // Operands keep their order among themselves. The three option words fill places 1 to 3, so
    // the first operand is at 4.
    Args more{"prog", "x", "-a", "y", "z", "-bc", "w", "-m5"};
    optind = 0;
    EXPECT_EQ(scan(more, "abcm:"), "a b c m=5 | 4");
    EXPECT_EQ(more.joined(), "-a -bc -m5 x y z w");
}

TEST_F(OptionScan, PosixlyCorrectStopsAtTheFirstOperand)
{
    // Being set is enough; the value is empty.
    setenv("POSIXLY_CORRECT", "", 1);
    Args args{"prog", "a", "-m", "644", "b"};
    EXPECT_EQ(scan(args, "m:"), " | 1");
    EXPECT_EQ(args.joined(), "a -m 644 b");

    unsetenv("POSIXLY_CORRECT");
    // A leading + stops at the first operand without the variable, and option_next_short below
    // stops there without either.
    Args plus{"prog", "-x", "a", "-y"};
    optind = 0;
    EXPECT_EQ(scan(plus, "+xy"), "x | 2");
    Args short_only{"prog", "-x", "a", "-y"};
    optind = 0;
    int c = option_next_short(short_only.argc(), short_only.argv(), "xy");
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(option_next_short(short_only.argc(), short_only.argv(), "xy"), -1);
    EXPECT_EQ(optind, 2);
}

TEST_F(OptionScan, DoubleDashAndLoneDash)
{
    Args args{"prog", "a", "-x", "--", "-y", "b"};
    // The "--" is moved up with the options and then skipped, so optind 3 is "a". The -y behind it
    // stays an operand.
    EXPECT_EQ(scan(args, "xy"), "x | 3");
    EXPECT_EQ(args.joined(), "-x -- a -y b");

    // A lone dash is an operand, so it is moved behind -x.
    Args dash{"prog", "-", "-x"};
    optind = 0;
    EXPECT_EQ(scan(dash, "x"), "x | 2");
    EXPECT_EQ(dash.joined(), "-x -");
}

TEST_F(OptionScan, ReturnInOrder)
{
    Args args{"prog", "a", "-x", "b"};
    // A leading dash in the option string returns operands as results in their place, so nothing
    // is permuted.
    EXPECT_EQ(scan(args, "-x"), "@=a x @=b | 4");
}

TEST_F(OptionScan, ShortOptionErrors)
{
    testing::internal::CaptureStderr();
    Args args{"prog", "-xqy", "-m"};
    // An unknown letter doesn't end its group: y is still found after q.
    EXPECT_EQ(scan(args, "xym:"), "x ? y ? | 3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: invalid option -- 'q'\nprog: option requires an argument -- 'm'\n");
    EXPECT_EQ(optopt, 'm');

    testing::internal::CaptureStderr();
    Args quiet{"prog", "-q", "-m"};
    optind = 0;
    // A leading colon turns a missing argument into ":" and silences the messages, even with
    // opterr set.
    EXPECT_EQ(scan(quiet, ":m:"), "? : | 3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // Neither character can be an option letter, although both occur in the option string.
    Args no_errors{"prog", "-:", "-;"};
    optind = 0;
    opterr = 0;
    EXPECT_EQ(scan(no_errors, "a:;"), "? ? | 3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(OptionScan, OptionalArguments)
{
    Args args{"prog", "-o", "x", "-ofile"};
    // An optional argument counts only when joined to its option, so "x" stays an operand, as does
    // "simple" below.
    EXPECT_EQ(scan(args, "o::"), "o o=file | 3");
    Args longs{"prog", "--backup", "--backup=numbered", "--back", "simple"};
    optind = 0;
    EXPECT_EQ(scan(longs, "", table), "b b=numbered b | 4");
}

TEST_F(OptionScan, LongOptionsAndAbbreviations)
{
    verbose_flag = 0;
    Args args{"prog", "--mode=755", "--mo", "600", "--verb", "--colo", "--version", "f"};
    int index = -1;
    optind = 0;
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), 'm');
    EXPECT_STREQ(optarg, "755");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), 'm');
    EXPECT_STREQ(optarg, "600");
    // "--verb" fits only "verbose", whose flag is set, so the result is 0.
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), 0);
    EXPECT_EQ(verbose_flag, 1);
    EXPECT_EQ(index, 1);
    // "colour" and "color" agree, so the shared prefix is no ambiguity.
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), 'c');
    // Among equivalent matches the first table entry is reported.
    EXPECT_EQ(index, 5);
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), 'V');
    EXPECT_EQ(option_next(args.argc(), args.argv(), "", table, &index), -1);
    EXPECT_EQ(optind, 7);
}

TEST_F(OptionScan, LongOptionErrors)
{
    testing::internal::CaptureStderr();
    Args args{"prog", "--ver", "--nothing", "--version=3", "--mo"};
    // "--ver" fits three entries with different results. The message for "--mo" gives the full
    // name, not the abbreviation typed.
    EXPECT_EQ(scan(args, "", table), "? ? ? ? | 5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: option '--ver' is ambiguous; possibilities: '--verbose' '--version' "
              "'--verify'\n"
              "prog: unrecognized option '--nothing'\n"
              "prog: option '--version' doesn't allow an argument\n"
              "prog: option '--mode' requires an argument\n");
    // For a long option, optopt holds the table's value.
    EXPECT_EQ(optopt, 'm');

    testing::internal::CaptureStderr();
    Args colon{"prog", "--mode"};
    optind = 0;
    EXPECT_EQ(scan(colon, ":", table), ": | 2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(OptionScan, LongOnlyAndW)
{
    Args args{"prog", "-mode=1", "-x", "-ver", "-vx"};
    testing::internal::CaptureStderr();
    // With one dash, long names are tried first. "-ver" is ambiguous among them, but "-vx" begins
    // no long name and is read as the letters v and x.
    EXPECT_EQ(scan(args, "xv", table, true), "m=1 x ? v x | 5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: option '-ver' is ambiguous; possibilities: '-verbose' '-version' "
              "'-verify'\n");

    Args w{"prog", "-W", "mode=2", "-Wversion", "-W"};
    optind = 0;
    testing::internal::CaptureStderr();
    // "W;" makes -W name a long option, whether the name is the next word or joined. The last -W
    // has nothing after it.
    EXPECT_EQ(scan(w, "W;", table), "m=2 V ? | 5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: option requires an argument -- 'W'\n");
}

TEST_F(OptionScan, ReentrantStateIsIndependent)
{
    option_scan_state state{};
    state.print_errors = 1;
    Args args{"prog", "b", "-a", "--mode", "1"};
    // A marker that must still be there at the end, showing that the scan used only its own state.
    optind = 5;
    int c = option_next_r(args.argc(), args.argv(), "a", table, nullptr, &state);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(option_next_r(args.argc(), args.argv(), "a", table, nullptr, &state), 'm');
    EXPECT_STREQ(state.argument, "1");
    EXPECT_EQ(option_next_r(args.argc(), args.argv(), "a", table, nullptr, &state), -1);
    // The order is now -a --mode 1 b, so the operand is at 4.
    EXPECT_EQ(state.next_index, 4);
    EXPECT_EQ(optind, 5);
    // With argc 0 there is nothing to scan, and the result is -1 at once.
    EXPECT_EQ(option_next_long_only_r(0, args.argv(), "a", table, nullptr, &state), -1);
}

const char* const backup_words[] = {"none", "off", "simple", "never", "existing", "nil", "numbered", "t", nullptr};
// One value for each word, without one for the closing null. Words with equal values are synonyms.
const int backup_values[] = {0, 0, 1, 1, 2, 2, 3, 3};

TEST(ArgMatch, ExactPrefixAndAmbiguous)
{
    EXPECT_EQ(arg_match("t", backup_words, backup_values, sizeof(int)), 7);
    EXPECT_EQ(arg_match("si", backup_words, backup_values, sizeof(int)), 2);
    // "n" begins words with different values, which gives -2, while "ne" begins only "never". No
    // match at all gives -1.
    EXPECT_EQ(arg_match("n", backup_words, backup_values, sizeof(int)), -2);
    EXPECT_EQ(arg_match("ne", backup_words, backup_values, sizeof(int)), 3);
    EXPECT_EQ(arg_match("nu", backup_words, backup_values, sizeof(int)), 6);
    EXPECT_EQ(arg_match("x", backup_words, backup_values, sizeof(int)), -1);
    // Without values, synonyms can't be recognised, so a prefix must fit a single word.
    EXPECT_EQ(arg_match("ni", backup_words, nullptr, 0), 5);
    EXPECT_EQ(arg_match("n", backup_words, nullptr, 0), -2);

    static const char* const synonyms[] = {"colour", "color", "cold", nullptr};
    static const int synonym_values[] = {1, 1, 2};
    // "colo" fits two words of equal value and gives the first; "col" also fits "cold", whose
    // value differs.
    EXPECT_EQ(arg_match("colo", synonyms, synonym_values, sizeof(int)), 0);
    EXPECT_EQ(arg_match("col", synonyms, synonym_values, sizeof(int)), -2);

    EXPECT_EQ(arg_match_exact("simple", backup_words), 2);
    EXPECT_EQ(arg_match_exact("si", backup_words), -1);
    int value = 2;
    // Both "existing" and "nil" have the value 2, and the first one listed is returned.
    EXPECT_STREQ(arg_match_value_name(&value, backup_words, backup_values, sizeof(int)), "existing");
    value = 9;
    EXPECT_EQ(arg_match_value_name(&value, backup_words, backup_values, sizeof(int)), nullptr);
}

int failures;
// Returns instead of exiting, so arg_match_or_die comes back with -1 and its report can be
// examined.
void count_failure() { ++failures; }

TEST(ArgMatch, ReportsAndListsSynonymsOnOneLine)
{
    failures = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(arg_match_or_die("backup type", "n", backup_words, backup_values, sizeof(int), count_failure, true), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, 1);
    // Searched for from the colon on, so the program name in front doesn't matter.
    EXPECT_NE(err.find(": ambiguous argument 'n' for 'backup type'\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Valid arguments are:\n  - 'none', 'off'\n  - 'simple', 'never'\n"
                       "  - 'existing', 'nil'\n  - 'numbered', 't'\n"),
              std::string::npos)
        << err;

    testing::internal::CaptureStderr();
    // The last argument says whether abbreviations count: "si" is invalid with false and finds
    // "simple" with true.
    EXPECT_EQ(arg_match_or_die("backup type", "si", backup_words, backup_values, sizeof(int), count_failure, false),
              -1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(": invalid argument 'si' for 'backup type'\n"), std::string::npos) << err;
    EXPECT_EQ(arg_match_or_die("backup type", "si", backup_words, backup_values, sizeof(int), count_failure, true), 2);
}

TEST(ArgMatchDeathTest, DieUsesTheRegisteredUsage)
{
    EXPECT_EXIT(arg_match_die(), testing::ExitedWithCode(1), "");
    // The usage function is registered in the child only. It gets the failure status and has to
    // end the process itself.
    EXPECT_EXIT(
        {
            arg_match_set_usage([](int status) {
                fputs("Try --help\n", stderr);
                exit(status);
            });
            arg_match_die();
        },
        testing::ExitedWithCode(1), "Try --help");
}

}  // namespace
