// Test expressions as argument lists (the input split at NUL bytes): every
// list ends in true, false or a syntax error, however deeply it nests. The
// syntax error, which ends the program, unwinds back here instead.
#include "fileutils/syntax_error.h"
#include "fileutils/test_expression.h"
#include "fuzz_words.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct syntax_error {};

}  // namespace

void syntax_error_exit(const char*, ...) { throw syntax_error(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = split_fuzz_words(data, size);
    words.insert(words.begin(), "test");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const int argc = static_cast<int>(words.size());
    int status;
    try {
        status = evaluate_arguments(argc, argv.data());
    } catch (const syntax_error&) {
        status = 2;
    }
    if (status < 0 || status > 2)
        abort();
    // The vector is only read: a second run gives the same answer.
    int again;
    try {
        again = evaluate_arguments(argc, argv.data());
    } catch (const syntax_error&) {
        again = 2;
    }
    if (again != status)
        abort();
    return 0;
}
