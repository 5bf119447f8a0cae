// Spec functions that compare versions and numbers.
#include <cstdlib>
#include <cstring>
#include <string.h>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "options/option_values.h"
#include "spec/brace_groups.h"
#include "spec/spec_functions.h"
#include "support/alloc_or_exit.h"
#include "support/regex.h"

namespace {

// Implements the spec functions that compare version strings, debug and DWARF levels or plain
// numbers, plus the quoting of text that goes back into a spec. Each comparison answers with
// non-null text when it holds and null when it does not, which is how run_spec_function_call tells
// the two apart. Malformed versions and misused functions end the run through a diagnostic instead
// of counting as false. The quoting helpers take over the string they are given and return one
// that the caller owns.
bool has_digit(const char* text)
{
    for (; *text != '\0'; ++text)
        if (*text >= '0' && *text <= '9')
            return true;
    return false;
}

long read_number(const char* text, const char* function)
{
    // strtol would turn text without digits into 0, which could pass for a real level, so such
    // text is rejected first.
    if (!has_digit(text))
        internal_error("non-numeric argument %qs to %qs", text, function);
    return std::strtol(text, nullptr, 10);
}

void check_version(const regex_pattern* pattern, const char* version)
{
    int result = regex_pattern_match(pattern, version, 0, nullptr, 0);
    // A version that does not match is the user's mistake and gets a fatal error; other regex
    // failures are internal ones.
    if (result == REG_NOMATCH)
        fatal_error(UNKNOWN_LOCATION, "invalid version number %qs", version);
    if (result != 0)
        internal_error("failed to match version %qs", version);
}

}  // namespace

int compare_version_strings(const char* a, const char* b)
{
    regex_pattern pattern;
    // Components may not have leading zeros, which strverscmp would order as fractions: "13.3.0"
    // and "0" pass, while "10.04", "10." and an empty version are refused.
    if (regex_pattern_compile(&pattern, "^([1-9][0-9]*|0)(\\.([1-9][0-9]*|0))*$", REG_EXTENDED | REG_NOSUB) != 0)
        internal_error("failed to compile the version pattern");
    check_version(&pattern, a);
    check_version(&pattern, b);
    regex_pattern_free(&pattern);
    // Runs of digits compare by value, so "10.9" sorts before "10.10". Only the sign of the result
    // matters to callers.
    return strverscmp(a, b);
}

// Arguments are an operator, one or two versions, a switch prefix and the text to return. For "><"
// with 10.3 and 10.6 and a live value of 10.4, c1 is positive and c2 negative, so the range test
// holds and argv[4] is returned.
const char* version_compare_spec_function(int argc, const char** argv)
{
    if (argc < 3)
        fatal_error(UNKNOWN_LOCATION, "too few arguments to %%:version-compare");
    const char* op = argv[0];
    if (op[0] == '\0')
        internal_error("empty operator in %qs", "version-compare");
    // Only "<>" and "><" take two versions; "!<" and "!>" also have an angle bracket second but
    // take one.
    int versions = (op[1] == '<' || op[1] == '>') && op[0] != '!' ? 2 : 1;
    if (argc != versions + 3)
        fatal_error(UNKNOWN_LOCATION, "too many arguments to %%:version-compare");

    const char* prefix = argv[versions + 1];
    std::size_t prefix_length = std::strlen(prefix);
    const char* value = nullptr;
    // The loop does not stop at a match, so the last live switch with the prefix supplies the
    // value.
    for (std::size_t i = 0; i < current_switches->count; ++i) {
        const char* name = current_switches->entries[i].name;
        if (std::strncmp(name, prefix, prefix_length) == 0 && switch_is_live(i, static_cast<int>(prefix_length)))
            value = name + prefix_length;
    }
    // With no live switch both results stay at -1: "<", "!<", "!>" and "<>" then hold, while ">="
    // and "><" do not.
    int c1 = -1;
    int c2 = -1;
    if (value != nullptr) {
        c1 = compare_version_strings(value, argv[1]);
        if (versions == 2)
            c2 = compare_version_strings(value, argv[2]);
    }
    bool holds;
    if (op[0] == '>' && op[1] == '=')
        holds = c1 >= 0;
    else if (op[0] == '!' && op[1] == '<')
        holds = c1 >= 0 || value == nullptr;
    else if (op[0] == '<' && op[1] == '\0')
        holds = c1 < 0;
    else if (op[0] == '!' && op[1] == '>')
        holds = c1 < 0 || value == nullptr;
    else if (op[0] == '>' && op[1] == '<')
        holds = c1 >= 0 && c2 < 0;
    else if (op[0] == '<' && op[1] == '>')
        holds = c1 < 0 || c2 >= 0;
    else
        fatal_error(UNKNOWN_LOCATION, "unknown operator %qs in %%:version-compare", op);
    return holds ? argv[versions + 2] : nullptr;
}

const char* greater_than_spec_func(int argc, const char** argv)
{
    if (argc == 0)
        internal_error("no arguments to %qs", "gt");
    if (argc == 1)
        return nullptr;
    // Only the last two arguments are compared, so 7, 5, 3 tests 5 > 3.
    long a = read_number(argv[argc - 2], "gt");
    long b = read_number(argv[argc - 1], "gt");
    return a > b ? "" : nullptr;
}

const char* debug_level_greater_than_spec_func(int argc, const char** argv)
{
    if (argc != 1)
        fatal_error(UNKNOWN_LOCATION, "wrong number of arguments to %%:debug-level-gt");
    long level = read_number(argv[0], "debug-level-gt");
    return driver_options != nullptr && driver_options->x_debug_level > level ? "" : nullptr;
}

const char* dwarf_version_greater_than_spec_func(int argc, const char** argv)
{
    if (argc != 1)
        fatal_error(UNKNOWN_LOCATION, "wrong number of arguments to %%:dwarf-version-gt");
    long version = read_number(argv[0], "dwarf-version-gt");
    return driver_options != nullptr && driver_options->x_dwarf_version > version ? "" : nullptr;
}

namespace {
char* quote_special(char* text, bool empty_directive)
{
    // An empty argument would otherwise leave nothing in the spec text, so it is replaced by a
    // directive.
    if (empty_directive && *text == '\0') {
        std::free(text);
        return strdup_or_exit("%\"");
    }
    std::size_t extra = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if (std::strchr("\\ \t\n|%", *p) != nullptr)
            ++extra;
    // With nothing to escape, the caller's own buffer goes back unchanged and must not be freed
    // separately.
    if (extra == 0)
        return text;
    char* quoted = static_cast<char*>(malloc_or_exit(std::strlen(text) + extra + 1));
    char* out = quoted;
    for (const char* p = text; *p != '\0'; ++p) {
        if (std::strchr("\\ \t\n|%", *p) != nullptr)
            *out++ = '\\';
        *out++ = *p;
    }
    *out = '\0';
    std::free(text);
    return quoted;
}
}  // namespace

char* quote_spec_text(char* text) { return quote_special(text, false); }
char* quote_spec_argument(char* text) { return quote_special(text, true); }
