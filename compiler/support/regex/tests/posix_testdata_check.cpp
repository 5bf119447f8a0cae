// Runs the independent POSIX test table against the engine: the outcome,
// the whole-match span and every group span the table gives must agree.
// Some rows give only the first few groups; the groups after them are not
// compared.
#include "support/regex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One runnable row after empty flags have been filled in from the row above. The line number
// counts from 1 in the data file and is there for the failure message.
struct test_case {
    int line;
    std::string flags;
    std::string pattern;
    std::string subject;
    std::string expected;
};

// A run of tabs counts as one separator, so "a", two tabs, "b" gives two fields. Only the first
// field can come out empty, when the line starts with a tab; main reads that as "same flags as the
// row above". Tabs at the end add no field.
std::vector<std::string> split_fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t tab = line.find('\t', i);
        fields.push_back(line.substr(i, tab == std::string::npos ? std::string::npos : tab - i));
        if (tab == std::string::npos)
            break;
        i = line.find_first_not_of('\t', tab);
        if (i == std::string::npos)
            break;
    }
    return fields;
}

// The -1 for any other character is what ends the digit loop in c_unescape.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string c_unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is copied as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'x') {
            int value = 0;
            // Takes every hex digit that follows, as C does, not just two. The cast below keeps
            // the low byte, so \x414 ends up as 0x14.
            while (i + 1 < text.size() && hex_digit(text[i + 1]) >= 0)
                value = value * 16 + hex_digit(text[++i]);
            out += static_cast<char>(value);
        } else {
            // An unknown escape keeps its backslash, because it belongs to the regex: \( must
            // reach the engine as two characters. A double backslash is consumed as a pair, so an
            // n after it stays a plain n and does not become a newline.
            out += '\\';
            out += c;
        }
    }
    return out;
}

// Indexed directly by the code regex_pattern_compile returns, so the order must follow the numeric
// values of the REG_ codes, and the spelling must be that of the table's expected column.
const char* const error_names[] = {"OK",      "NOMATCH", "BADPAT",     "ECOLLATE", "ECTYPE",     "EESCAPE",
                                   "ESUBREG", "EBRACK",  "EPAREN",     "EBRACE",   "BADBR",      "ERANGE",
                                   "ESPACE",  "BADRPT",  "EPREMATURE", "ETOOBIG",  "ECLOSEPAREN"};

// The spans of a result as the table writes them: "(s,e)" or "(?,?)" each.
std::vector<std::string> spans_of(const std::string& text)
{
    // Parsing stops at the first text that is not a closed parenthesis pair. An expected value
    // such as "NOMATCH" therefore gives an empty list, which run_case uses to tell an expected
    // match from an expected failure.
    std::vector<std::string> spans;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t close = text.find(')', i);
        if (text[i] != '(' || close == std::string::npos)
            break;
        spans.push_back(text.substr(i, close + 1 - i));
        i = close + 1;
    }
    return spans;
}

// An unset group has a negative start and is written as the table writes it, so spans can be
// compared as plain text.
std::string span_text(const match_offsets& offsets)
{
    if (offsets.start_offset < 0)
        return "(?,?)";
    return "(" + std::to_string(offsets.start_offset) + "," + std::to_string(offsets.end_offset) + ")";
}

// Runs one case with one syntax; returns false on a disagreement.
bool run_case(const test_case& c, bool extended)
{
    int flags = extended ? REG_EXTENDED : 0;
    if (c.flags.find('i') != std::string::npos)
        flags |= REG_ICASE;
    if (c.flags.find('n') != std::string::npos)
        flags |= REG_NEWLINE;
    // The $ flag marks rows whose pattern and subject are written with C escapes; without it a
    // backslash goes to the engine untouched.
    const std::string pattern = c.flags.find('$') != std::string::npos ? c_unescape(c.pattern) : c.pattern;
    const std::string subject = c.flags.find('$') != std::string::npos ? c_unescape(c.subject) : c.subject;

    const std::vector<std::string> expected_spans = spans_of(c.expected);
    regex_pattern compiled{};
    const int code = regex_pattern_compile(&compiled, pattern.c_str(), flags);
    std::string got;
    bool agree = false;
    // A pattern that does not compile agrees only when the expected column names that very error.
    if (code != REG_OK) {
        got = error_names[code];
        agree = got == c.expected;
    } else {
        constexpr std::size_t slots = 40;
        match_offsets offsets[slots];
        const int result = regex_pattern_match(&compiled, subject.c_str(), slots, offsets, 0);
        // The offsets are in the local array, so the pattern can be released before they are read.
        regex_pattern_free(&compiled);
        if (result == REG_OK) {
            // A match is wrong if the table expected an error or no match, which shows as an empty
            // span list. A row with more than 40 spans could not be compared in full and counts as
            // a disagreement.
            agree = !expected_spans.empty() && expected_spans.size() <= slots;
            for (std::size_t i = 0; i < expected_spans.size() && i < slots; ++i) {
                got += span_text(offsets[i]);
                agree = agree && span_text(offsets[i]) == expected_spans[i];
            }
        } else {
            // Every match failure other than REG_NOMATCH is reported under the one name ESPACE.
            got = result == REG_NOMATCH ? "NOMATCH" : "ESPACE";
            agree = got == c.expected;
        }
    }
    if (!agree)
        std::printf("line %d (%s syntax): pattern \"%s\" subject \"%s\": expected %s, got %s\n", c.line,
                    extended ? "extended" : "basic", c.pattern.c_str(), c.subject.c_str(), c.expected.c_str(),
                    got.c_str());
    return agree;
}

}  // namespace

// Exits with 0 when all cases agree, 1 when one disagrees, and 77 when the data cannot be found,
// the status test harnesses such as Automake's count as skipped.
int main()
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    if (source == nullptr) {
        std::printf("TARVEL_SOURCE_DIR is not set: skipped\n");
        return 77;
    }
    const std::string path = std::string(source) + "/../shared/testdata/posix-regex/basic.dat";
    std::ifstream in(path);
    if (!in) {
        std::printf("POSIX test data not found at %s: skipped\n", path.c_str());
        return 77;
    }

    std::vector<test_case> cases;
    std::string line;
    int number = 0;
    test_case previous;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so the reported number matches the data file.
        ++number;
        if (line.empty() || line[0] == '#' || line.rfind("NOTE", 0) == 0 || line == "}")
            continue;
        std::vector<std::string> fields = split_fields(line);
        // A row needs flags, pattern, subject and expected result; fields after the fourth are
        // ignored.
        if (fields.size() < 4)
            continue;
        test_case c{number, fields[0], fields[1], fields[2], fields[3]};
        if (c.flags.empty())
            c.flags = previous.flags;
        if (c.pattern.empty())
            c.pattern = previous.pattern;
        if (c.subject.empty())
            c.subject = previous.subject;
        // Stored after the empty flags are filled in, so a chain of rows that each start with a
        // tab all inherit the flags of the row that opened the chain.
        previous = c;
        // split_fields cannot return an empty pattern or subject, so the table spells an empty one
        // as NULL.
        if (c.pattern == "NULL")
            c.pattern.clear();
        if (c.subject == "NULL")
            c.subject.clear();
        cases.push_back(c);
    }

    int passed = 0;
    int failed = 0;
    for (const test_case& c : cases) {
        // A row flagged BE runs once per syntax and counts twice in the totals; a row with neither
        // letter does not run.
        for (const bool extended : {false, true}) {
            if (c.flags.find(extended ? 'E' : 'B') == std::string::npos)
                continue;
            if (run_case(c, extended))
                ++passed;
            else
                ++failed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
