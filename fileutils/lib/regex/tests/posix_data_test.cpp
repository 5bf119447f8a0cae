// Checks the engine against the independent POSIX case table kept beside
// the source tree (shared/testdata/posix-regex/basic.dat).
#include "fileutils/pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the table. `line` is the 1-based line in the data file; it names the case in failures
// and is the key of the deviation maps below.
struct data_case {
    int line;
    std::string flags, pattern, subject, expected;
};

std::string data_file()
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    std::string root = source ? source : ".";
    return root + "/../shared/testdata/posix-regex/basic.dat";
}

// Empty fields are dropped, so a run of tabs counts as one separator: "a", two tabs and "b" give
// two fields. A row therefore cannot hold an empty field and writes "NULL" instead.
std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c != '\t') {
            field += c;
            continue;
        }
        if (!field.empty())
            fields.push_back(field);
        field.clear();
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

// The caller checks for a hex digit first. Setting bit 0x20 lowers a letter: 'B' (0x42) becomes
// 'b' (0x62), which gives 1 + 10 = 11.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Turns "\n" and "\x" with up to two hex digits into the byte meant, so "\x41" becomes "A". Other
// escapes keep their backslash, because they belong to the pattern syntax, and so does a backslash
// at the very end.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char e = text[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == 'x' && i + 2 < text.size() + 1) {
            int v = 0;
            int digits = 0;
            while (digits < 2 && i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
                v = v * 16 + hex_value(text[++i]);
                ++digits;
            }
            out += static_cast<char>(v);
        } else {
            out += '\\';
            out += e;
        }
    }
    return out;
}

std::vector<data_case> read_cases(std::ifstream& in)
{
    std::vector<data_case> cases;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so the number stays true to the file.
        ++number;
        if (line.empty() || line[0] == '#' || line.rfind("NOTE", 0) == 0 || line[0] == '}')
            continue;
        std::vector<std::string> f = split_tabs(line);
        // Rows need flags, pattern, subject and expected result; further fields are ignored.
        if (f.size() < 4)
            continue;
        data_case c{number, f[0], f[1], f[2], f[3]};
        // A "{" may stand before the flags of a row; only the letters after it count.
        if (!c.flags.empty() && c.flags[0] == '{')
            c.flags.erase(0, 1);
        if (c.pattern == "NULL")
            c.pattern.clear();
        if (c.subject == "NULL")
            c.subject.clear();
        // Escapes are read only in rows flagged "$"; elsewhere a backslash reaches the engine as
        // written.
        if (c.flags.find('$') != std::string::npos) {
            c.pattern = unescape(c.pattern);
            c.subject = unescape(c.subject);
        }
        cases.push_back(c);
    }
    return cases;
}

// An expected field found here means that the pattern must fail to compile; other fields are
// "NOMATCH" or spans.
const std::map<std::string, int> error_names = {
    {"BADPAT", REG_BADPAT},   {"ECOLLATE", REG_ECOLLATE}, {"ECTYPE", REG_ECTYPE}, {"EESCAPE", REG_EESCAPE},
    {"ESUBREG", REG_ESUBREG}, {"EBRACK", REG_EBRACK},     {"EPAREN", REG_EPAREN}, {"EBRACE", REG_EBRACE},
    {"BADBR", REG_BADBR},     {"ERANGE", REG_ERANGE},     {"ESPACE", REG_ESPACE}, {"BADRPT", REG_BADRPT},
};

// Reads "(0,3)(?,?)" as {0,3} and {-1,-1}. Text without "(" gives an empty list, which the test
// refuses, so an unknown word in the table does not pass as a match.
std::vector<match_span> parse_spans(const std::string& text)
{
    std::vector<match_span> spans;
    std::size_t i = 0;
    while ((i = text.find('(', i)) != std::string::npos) {
        std::size_t comma = text.find(',', i);
        std::size_t close = text.find(')', i);
        std::string a = text.substr(i + 1, comma - i - 1);
        std::string b = text.substr(comma + 1, close - comma - 1);
        spans.push_back({a == "?" ? -1 : std::stoll(a), b == "?" ? -1 : std::stoll(b)});
        i = close;
    }
    return spans;
}

// Writes spans as the table does, for failure messages and for comparison with the texts in
// known_submatch_deviations.
std::string show(const std::vector<match_span>& spans)
{
    std::ostringstream out;
    for (const match_span& s : spans) {
        out << '(';
        if (s.start < 0)
            out << '?';
        else
            out << s.start;
        out << ',';
        if (s.end < 0)
            out << '?';
        else
            out << s.end;
        out << ')';
    }
    return out.str();
}

// Cases where the engine's preferred-path rules give other group spans
// than the table's "last iteration" reading (line: engine's spans).
// None at present.
const std::map<int, std::string> known_submatch_deviations = {};

// Cases where the engine's own error codes differ from the table's.
const std::map<int, int> known_error_deviations = {
    // A count above the largest interval count is "too big", also when the
    // written number does not fit any integer.
    {31, PATTERN_TOO_BIG},
};

}  // namespace

TEST(PosixData, AgreesWithTable)
{
    std::ifstream in(data_file());
    if (!in)
        GTEST_SKIP() << "POSIX test data not found at " << data_file();
    std::vector<data_case> cases = read_cases(in);
    // A table that was cut short or misread would otherwise pass with hardly a case checked; the
    // count at the end guards the same way.
    ASSERT_GT(cases.size(), 150u);
    int checked = 0;
    std::set<int> deviations;
    for (const data_case& c : cases) {
        const bool basic = c.flags.find('B') != std::string::npos;
        const bool extended = c.flags.find('E') != std::string::npos;
        // Syntax 0 is basic, 1 extended. A row flagged with both letters runs twice, once in each.
        for (int syntax = 0; syntax < 2; ++syntax) {
            if ((syntax == 0 && !basic) || (syntax == 1 && !extended))
                continue;
            int cflags = syntax ? REG_EXTENDED : 0;
            if (c.flags.find('i') != std::string::npos)
                cflags |= REG_ICASE;
            if (c.flags.find('n') != std::string::npos)
                cflags |= REG_NEWLINE;
            SCOPED_TRACE("line " + std::to_string(c.line) + (syntax ? " ERE " : " BRE ") + c.pattern);
            pattern_buffer buffer{};
            int err = pattern_compile(&buffer, c.pattern.c_str(), cflags);
            ++checked;
            auto named = error_names.find(c.expected);
            if (named != error_names.end()) {
                auto own = known_error_deviations.find(c.line);
                EXPECT_EQ(err, own != known_error_deviations.end() ? own->second : named->second);
                // Only a pattern that compiled against expectation has anything to release.
                if (!err)
                    pattern_free(&buffer);
                continue;
            }
            // ASSERT leaves the whole test, so the remaining rows are not run after a failure
            // here. Differing sub-matches are only recorded, and the loop goes on.
            ASSERT_EQ(err, 0);
            std::vector<match_span> spans(buffer.re_nsub + 1);
            int result = pattern_exec(&buffer, c.subject.c_str(), spans.size(), spans.data(), 0);
            pattern_free(&buffer);
            if (c.expected == "NOMATCH") {
                EXPECT_EQ(result, REG_NOMATCH);
                continue;
            }
            ASSERT_EQ(result, 0);
            std::vector<match_span> want = parse_spans(c.expected);
            ASSERT_FALSE(want.empty());
            EXPECT_EQ(spans[0].start, want[0].start);
            EXPECT_EQ(spans[0].end, want[0].end);
            // The table may list fewer spans than the pattern has groups, and only the listed ones
            // are compared: one span against two groups cuts the list to slot 0 and the loop below
            // does nothing. A longer list grows `spans`, so that the index stays in range.
            spans.resize(std::max(want.size(), std::size_t{1}));
            bool same = true;
            for (std::size_t i = 1; i < want.size(); ++i)
                same = same && spans[i].start == want[i].start && spans[i].end == want[i].end;
            if (same)
                continue;
            auto known = known_submatch_deviations.find(c.line);
            // A listed deviation is accepted only if the engine gives exactly the recorded spans;
            // any other difference still fails.
            if (known == known_submatch_deviations.end() || known->second != show(spans)) {
                ADD_FAILURE() << "sub-match spans " << show(spans) << ", table " << c.expected;
                continue;
            }
            deviations.insert(c.line);
        }
    }
    EXPECT_GT(checked, 200);
    // Each listed deviation has to turn up, so an entry the engine has outgrown fails here. The
    // set counts a row once even if it deviates in both syntaxes.
    EXPECT_EQ(deviations.size(), known_submatch_deviations.size());
}
