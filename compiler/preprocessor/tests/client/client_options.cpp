// Command-line parsing of the test client.

#include "client_options.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Turns the command line into a client_options record by way of lookup tables.
// parse_client_options hands each argument to parse_one, which tries -std=, -W, the exact flags,
// the options with a value and last the input file name; the first form that fits wins. A value
// that stands in an argument of its own moves the shared index forward, so the loop does not meet
// it again. Warning names are only collected during parsing and are checked when
// apply_warning_switch gets them. Errors go through usage_error, whose false travels back up to
// the caller.
struct language_name {
    const char* name;
    cpp_language language;
};

// Two names may select one language: c89 and c90 both give LANG_ISO_C89. A new -std= name needs
// only a row here.
constexpr language_name language_names[] = {
    {"c89", LANG_ISO_C89},        {"c90", LANG_ISO_C89},        {"c94", LANG_ISO_C94},
    {"c99", LANG_ISO_C99},        {"c11", LANG_ISO_C11},        {"c17", LANG_ISO_C17},
    {"c2x", LANG_ISO_C2X},        {"vam89", LANG_VAM_C89},      {"vam99", LANG_VAM_C99},
    {"vam11", LANG_VAM_C11},      {"vam17", LANG_VAM_C17},      {"vam2x", LANG_VAM_C2X},
    {"c++98", LANG_ISO_CXX98},    {"c++11", LANG_ISO_CXX11},    {"c++14", LANG_ISO_CXX14},
    {"c++17", LANG_ISO_CXX17},    {"c++20", LANG_ISO_CXX20},    {"c++23", LANG_ISO_CXX23},
    {"vam++98", LANG_VAM_CXX98},  {"vam++11", LANG_VAM_CXX11},  {"vam++14", LANG_VAM_CXX14},
    {"vam++17", LANG_VAM_CXX17},  {"vam++20", LANG_VAM_CXX20},  {"vam++23", LANG_VAM_CXX23},
    {"assembler", LANG_ASSEMBLER},
};

// The member pointer lets a single loop write whichever option byte the name selects.
struct warning_switch {
    const char* name;
    unsigned char cpp_option_set::*field;
};

constexpr warning_switch warning_switches[] = {
    {"undef", &cpp_option_set::warn_undefined_in_if},
    {"unused-macros", &cpp_option_set::warn_unused_macro},
    {"traditional", &cpp_option_set::warn_traditional},
    {"trigraphs", &cpp_option_set::warn_trigraphs},
    {"comment", &cpp_option_set::warn_nested_comment},
    {"endif-labels", &cpp_option_set::warn_endif_text},
    {"date-time", &cpp_option_set::warn_date_time},
    {"expansion-to-defined", &cpp_option_set::warn_defined_in_expansion},
    {"long-long", &cpp_option_set::warn_long_long},
};

// The format must hold exactly one %s, since argument is the only value passed. The constant false
// lets callers report and fail in one return statement.
bool usage_error(const char* format, const char* argument)
{
    std::fputs("preprocessor-client: ", stderr);
    std::fprintf(stderr, format, argument);
    std::fputc('\n', stderr);
    return false;
}

// Leaves language untouched when no name matches; the comparison is on the whole name, so "c1"
// does not find c11.
bool find_language(const char* name, cpp_language& language)
{
    for (const language_name& entry : language_names) {
        if (std::strcmp(entry.name, name) == 0) {
            language = entry.language;
            return true;
        }
    }
    return false;
}

// The value of an option that takes one: glued to it ("-Idir") or the next
// argument ("-I dir"). Null when it is missing.
const char* option_value(int argc, char** argv, int& index, const char* option)
{
    const char* argument = argv[index];
    const std::size_t length = std::strlen(option);
    // For "-Idir" and "-I" the length is 2 and argument[2] is 'd', so the value is "dir". A bare
    // "-I" ends there and goes on to the next argument.
    if (argument[length] != '\0')
        return argument + length;
    if (index + 1 >= argc)
        return nullptr;
    // Moving the caller's index keeps the value from being parsed as an argument itself. The value
    // is not examined, so "-I -C" makes "-C" the directory.
    return argv[++index];
}

// apply returns false once it has reported a problem, and parse_one passes that on.
struct valued_option {
    const char* name;
    bool (*apply)(client_options&, const char*);
};

// Names are matched as prefixes in table order. None of them begins another, so the order is free
// now; a new name that starts with an existing one has to stand before it.
const valued_option valued_options[] = {
    {"-iquote", [](client_options& o, const char* v) { o.quote_dirs.emplace_back(v); return true; }},
    {"-include",
     [](client_options& o, const char* v) {
         // An empty string means that no -include has been seen yet.
         if (!o.include.empty())
             return usage_error("only one '%s' is supported", "-include");
         o.include = v;
         return true;
     }},
    {"-isystem", [](client_options& o, const char* v) { o.system_dirs.emplace_back(v); return true; }},
    {"-I", [](client_options& o, const char* v) { o.bracket_dirs.emplace_back(v); return true; }},
    {"-D", [](client_options& o, const char* v) { o.macros.push_back({true, v}); return true; }},
    {"-U", [](client_options& o, const char* v) { o.macros.push_back({false, v}); return true; }},
    {"-MF", [](client_options& o, const char* v) { o.deps_file = v; return true; }},
    {"-MT", [](client_options& o, const char* v) { o.deps_targets.push_back({v, false}); return true; }},
    {"-MQ", [](client_options& o, const char* v) { o.deps_targets.push_back({v, true}); return true; }},
};

struct flag_option {
    const char* name;
    void (*apply)(client_options&);
};

// These are compared whole, so "-M" does not catch "-MF" or "-MM". When -M and -MM are both given,
// the later one decides deps_style.
const flag_option flag_options[] = {
    {"-M", [](client_options& o) { o.deps_style = 2; }},
    {"-MM", [](client_options& o) { o.deps_style = 1; }},
    {"-MP", [](client_options& o) { o.deps_phony_targets = true; }},
    {"-MG", [](client_options& o) { o.deps_missing_files = true; }},
    {"-traditional", [](client_options& o) { o.traditional = true; }},
    {"-fdirectives-only", [](client_options& o) { o.directives_only = true; }},
    {"-fpreprocessed", [](client_options& o) { o.preprocessed = true; }},
    {"-C", [](client_options& o) { o.keep_comments = true; }},
    {"-pedantic", [](client_options& o) { o.pedantic = true; }},
};

bool parse_one(int argc, char** argv, int& index, client_options& options)
{
    const char* argument = argv[index];
    if (std::strncmp(argument, "-std=", 5) == 0) {
        if (!find_language(argument + 5, options.language))
            return usage_error("unknown language '%s'", argument + 5);
        return true;
    }
    // A bare "-W" has no name to store; it falls through the tables and ends as an unknown option.
    if (std::strncmp(argument, "-W", 2) == 0 && argument[2] != '\0') {
        options.warnings.emplace_back(argument + 2);
        return true;
    }
    for (const flag_option& flag : flag_options) {
        if (std::strcmp(argument, flag.name) == 0) {
            flag.apply(options);
            return true;
        }
    }
    for (const valued_option& option : valued_options) {
        if (std::strncmp(argument, option.name, std::strlen(option.name)) != 0)
            continue;
        // index may move here, so argument and argv[index] can differ from this point on.
        const char* value = option_value(argc, argv, index, option.name);
        if (!value)
            return usage_error("missing argument to '%s'", option.name);
        return option.apply(options, value);
    }
    // A lone "-" is not taken as an option and becomes the input file name.
    if (argument[0] == '-' && argument[1] != '\0')
        return usage_error("unknown option '%s'", argument);
    if (!options.main_file.empty())
        return usage_error("more than one input file: '%s'", argument);
    options.main_file = argument;
    return true;
}

}  // namespace

// Stops at the first bad argument, which leaves options partly filled; callers should use it only
// after true.
bool parse_client_options(int argc, char** argv, client_options& options)
{
    for (int index = 1; index < argc; ++index) {
        if (!parse_one(argc, argv, index, options))
            return false;
    }
    if (options.main_file.empty())
        return usage_error("%s", "no input file");
    return true;
}

// "no-undef" is cut to "undef" and writes 0, while "undef" writes 1. An unknown name changes
// nothing, and a later switch for the same name overrides an earlier one.
bool apply_warning_switch(cpp_option_set& options, const std::string& name)
{
    const bool negated = name.compare(0, 3, "no-") == 0;
    const std::string base = negated ? name.substr(3) : name;
    for (const warning_switch& entry : warning_switches) {
        if (base == entry.name) {
            options.*entry.field = negated ? 0 : 1;
            return true;
        }
    }
    return false;
}
