// Real mangled names from system libraries and the texts they demangle to,
// kept in a data file beside the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/demangle.h"

namespace {

// Reads a data file of tab-separated pairs, demangles the name before the first tab and compares
// the result with the text after it. Blank lines and lines starting with # are skipped. Without
// TARVEL_SOURCE_DIR the test is skipped, while a file that does not open fails it.
constexpr unsigned kCorpusOptions = DEMANGLE_SHOW_PARAMETERS | DEMANGLE_ANSI_QUALIFIERS | DEMANGLE_FULL_STD_NAMES;

TEST(DemangleCorpus, RealNamesDemangleToTheirRecordedTexts)
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "TARVEL_SOURCE_DIR is not set";
    const std::string path = std::string(source) + "/compiler/support/tests/data/demangle-corpus.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int names = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << "line " << number;
        const std::string mangled = line.substr(0, tab);
        char* text = demangle_symbol(mangled.c_str(), kCorpusOptions);
        // A null result compares as (fails), so the data file can also record names that must be
        // rejected.
        EXPECT_EQ(text ? std::string(text) : "(fails)", line.substr(tab + 1)) << "line " << number << ": " << mangled;
        std::free(text);
        ++names;
    }
    // Keeps an empty or truncated data file from passing with few comparisons.
    EXPECT_GE(names, 200);
}

}  // namespace
