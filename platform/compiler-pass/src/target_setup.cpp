// The target data of aarch64_linux_target.def and feature_tests.def.

#include "target_setup.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/directives.h"
#include "preprocessor/macros.h"

#include <cstring>
#include <string>

#ifndef TOV_TARGET_INCLUDE
#error "TOV_TARGET_INCLUDE names the header directory of the target root"
#endif

// Turns two data lists into constant tables and uses them to set the engine's options, define the
// target's macros and answer its feature tests. Each list is included several times with its row
// macros defined differently, so that every table picks out one kind of row. Nothing here changes
// after compilation; the results go into the engine passed in. The engine's options must be
// settled before the target macros are defined, because one condition reads them. The feature test
// hooks run later, when the engine meets a test in the text, and take its operand from the token
// stream.
const char target_include_directory[] = TOV_TARGET_INCLUDE;

namespace {

// The conditions a TARGET_MACRO row can name. A new one needs its case in holds, otherwise its
// rows are never defined.
enum macro_condition {
    ALWAYS,
    OPTIMIZE,
    NOT_OPTIMIZE,
    OPTIMIZE_SIZE,
    FAST_MATH,
    FINITE_MATH,
    NOT_FINITE_MATH,
    NO_MATH_ERRNO,
    PIC_SMALL,
    PIC_LARGE,
    PIE_SMALL,
    PIE_LARGE,
    UNSIGNED_CHAR,
    C89_INLINE,
    C99_INLINE,
    NO_UNICODE_LITERALS,
    STRICT_ISO,
    EXTENDED_DIALECT,
    STACK_PROTECTOR,
    STACK_PROTECTOR_STRONG,
    STACK_PROTECTOR_ALL,
    EXCEPTIONS,
};

struct target_macro {
    macro_condition condition;
    const char* name;
    const char* definition;
};

// Settings expand to nothing here; apply_target_settings reads them from the same list.
constexpr target_macro target_macros[] = {
#define TARGET_SETTING(field, value)
#define TARGET_MACRO(condition, name, definition) {condition, name, definition},
#include "aarch64_linux_target.def"
#undef TARGET_SETTING
#undef TARGET_MACRO
};

// The list is included once for each of its four kinds of row, with the other three defined as
// empty. A new kind needs a definition in all four blocks, or its rows would be left as stray text
// in a table.
constexpr const char* attributes[] = {
#define ATTRIBUTE(name) name,
#define STANDARD_ATTRIBUTE(name, value)
#define BUILTIN(name)
#define FEATURE(name)
#include "feature_tests.def"
#undef ATTRIBUTE
#undef STANDARD_ATTRIBUTE
#undef BUILTIN
#undef FEATURE
};

// The value is the result of __has_c_attribute for the name, where the other tables only give yes
// or no.
struct standard_attribute {
    const char* name;
    int value;
};

constexpr standard_attribute standard_attributes[] = {
#define ATTRIBUTE(name)
#define STANDARD_ATTRIBUTE(name, value) {name, value},
#define BUILTIN(name)
#define FEATURE(name)
#include "feature_tests.def"
#undef ATTRIBUTE
#undef STANDARD_ATTRIBUTE
#undef BUILTIN
#undef FEATURE
};

constexpr const char* builtins[] = {
#define ATTRIBUTE(name)
#define STANDARD_ATTRIBUTE(name, value)
#define BUILTIN(name) name,
#define FEATURE(name)
#include "feature_tests.def"
#undef ATTRIBUTE
#undef STANDARD_ATTRIBUTE
#undef BUILTIN
#undef FEATURE
};

constexpr const char* features[] = {
#define ATTRIBUTE(name)
#define STANDARD_ATTRIBUTE(name, value)
#define BUILTIN(name)
#define FEATURE(name) name,
#include "feature_tests.def"
#undef ATTRIBUTE
#undef STANDARD_ATTRIBUTE
#undef BUILTIN
#undef FEATURE
};

// False for every other language, C++ included, so holds checks settings.cxx before relying on a
// negative answer.
bool c89_dialect(cpp_language language)
{
    return language == LANG_VAM_C89 || language == LANG_ISO_C89 || language == LANG_ISO_C94;
}

// Tells whether a row applies under these settings. Rows are judged one by one, so the pairs that
// must exclude each other, such as OPTIMIZE and NOT_OPTIMIZE, do so by their tests here.
bool holds(macro_condition condition, const pass_settings& settings, const cpp_option_set& engine_options)
{
    const code_generation_state& state = settings.state;
    switch (condition) {
    case ALWAYS:
        return true;
    case OPTIMIZE:
        return state.optimize > 0;
    case NOT_OPTIMIZE:
        return state.optimize == 0;
    case OPTIMIZE_SIZE:
        return state.optimize_size;
    case FAST_MATH:
        return state.fast_math;
    case FINITE_MATH:
        return state.finite_math;
    case NOT_FINITE_MATH:
        return !state.finite_math;
    case NO_MATH_ERRNO:
        return !state.math_errno;
    case PIC_SMALL:
        // The levels are compared exactly: level 2 defines the PIC_LARGE rows and not the
        // PIC_SMALL ones, and level 0 neither.
        return state.pic == 1;
    case PIC_LARGE:
        return state.pic == 2;
    case PIE_SMALL:
        return state.pie == 1;
    case PIE_LARGE:
        return state.pie == 2;
    case UNSIGNED_CHAR:
        return !state.signed_char;
    case C89_INLINE:
        return !settings.cxx && c89_dialect(settings.language);
    case C99_INLINE:
        return !settings.cxx && !c89_dialect(settings.language);
    case NO_UNICODE_LITERALS:
        return !settings.cxx && !settings.assembler && !engine_options.unicode_literals;
    case STRICT_ISO:
        return settings.strict_iso;
    case EXTENDED_DIALECT:
        return !settings.strict_iso;
    case STACK_PROTECTOR:
        return state.stack_protector == 1;
    case STACK_PROTECTOR_STRONG:
        // The levels do not follow the order of the names: 1 is the plain protector, 2 is all, 3
        // is strong.
        return state.stack_protector == 3;
    case STACK_PROTECTOR_ALL:
        return state.stack_protector == 2;
    case EXCEPTIONS:
        return state.exceptions;
    }
    return false;
}

// "__name__" and "name" are one attribute.
std::string attribute_base(const char* name)
{
    std::string text = name;
    // "__packed__" has 10 characters, so the 6 from index 2 remain: "packed". The size test leaves
    // "____" alone, which would otherwise become empty, and a name underscored on one side only is
    // kept as it is.
    if (text.size() > 4 && text.compare(0, 2, "__") == 0 && text.compare(text.size() - 2, 2, "__") == 0)
        text = text.substr(2, text.size() - 4);
    return text;
}

// The operand of a feature test: "(" NAME [ "::" NAME ] ")". Empty after
// reporting an error.
std::string read_operand(cpp_engine* engine, const char* test)
{
    // Padding tokens are skipped, so spaces inside the operand do not matter.
    const pp_token* token = cpp_next_non_padding_token(engine);
    if (token->kind != CPP_OPEN_PAREN) {
        cpp_report(engine, CPP_LEVEL_ERROR, "missing '(' after \"%s\"", test);
        return {};
    }
    std::string name;
    for (token = cpp_next_non_padding_token(engine); token->kind != CPP_CLOSE_PAREN;
         token = cpp_next_non_padding_token(engine)) {
        // A scope may come as one CPP_SCOPE token or as two colons, depending on how the engine
        // lexes the dialect; both give "::" in the name.
        if (token->kind == CPP_NAME)
            name += node_name(token->value.ident.node);
        else if (token->kind == CPP_SCOPE)
            name += "::";
        else if (token->kind == CPP_COLON)
            name += ':';
        else {
            // The end of the tokens lands here too, so a missing parenthesis ends the loop.
            cpp_report(engine, CPP_LEVEL_ERROR, "missing ')' after \"%s\" operand", test);
            return {};
        }
    }
    return name;
}

template <typename Table>
bool listed(const Table& table, const std::string& name)
{
    // Each row is compared by its text, in full and with case.
    for (const char* row : table) {
        if (name == row)
            return true;
    }
    return false;
}

// Serves both tests: standard selects __has_c_attribute, which answers with a value, over
// __has_attribute, which answers 1 or 0. An operand that could not be read is empty.
int has_attribute(cpp_engine* engine, bool standard)
{
    const std::string operand = read_operand(engine, standard ? "__has_c_attribute" : "__has_attribute");
    const std::size_t scope = operand.find("::");
    const std::string vendor = scope == std::string::npos ? "" : operand.substr(0, scope);
    // For "gnu::__packed__" the scope is found at 3, so the vendor is "gnu" and the name starts at
    // 5; without its underscores it is looked up as "packed".
    const std::string name = attribute_base(scope == std::string::npos ? operand.c_str() : operand.c_str() + scope + 2);
    if (standard) {
        if (vendor.empty()) {
            for (const standard_attribute& row : standard_attributes) {
                if (name == row.name)
                    return row.value;
            }
            return 0;
        }
        // A vendor attribute has no value of its own in the tables, so every listed one gets the
        // same number.
        return vendor == "gnu" && listed(attributes, name) ? 201904 : 0;
    }
    if (!vendor.empty() && vendor != "gnu")
        return 0;
    return listed(attributes, name) ? 1 : 0;
}

// The name is looked up as written: underscores are part of a builtin's name and are not stripped.
int has_builtin(cpp_engine* engine) { return listed(builtins, read_operand(engine, "__has_builtin")) ? 1 : 0; }

}  // namespace

void apply_target_settings(cpp_engine* engine, const pass_settings& settings)
{
    cpp_option_set& options = engine->options;
// Each setting row becomes an assignment to the engine option it names, and the macro rows vanish.
#define TARGET_SETTING(field, value) options.field = value;
#define TARGET_MACRO(condition, name, definition)
#include "aarch64_linux_target.def"
#undef TARGET_SETTING
#undef TARGET_MACRO
    // Comes after the list so that the signedness chosen for this run wins over any value a row
    // may give.
    options.unsigned_char = !settings.state.signed_char;
}

void install_feature_tests(cpp_engine* engine)
{
    cpp_callback_set* callbacks = cpp_get_callbacks(engine);
    callbacks->has_attribute = has_attribute;
    callbacks->has_builtin = has_builtin;
}

void define_target_macros(cpp_engine* engine, const pass_settings& settings)
{
    for (const target_macro& macro : target_macros) {
        // Passing name and definition as arguments keeps a percent sign in a definition from being
        // read as a format.
        if (holds(macro.condition, settings, engine->options))
            cpp_define_printf_quiet(engine, "%s=%s", macro.name, macro.definition);
    }
    // Feature macros: __has_feature(NAME) and __has_feature(__NAME__) are 1
    // for the listed names, else an undefined name that a condition reads
    // as 0.
    cpp_define_macro_quiet(engine, "__has_feature(x)=__tov_feature_##x");
    // Pastes to the same names as __has_feature, so the two tests always agree.
    cpp_define_macro_quiet(engine, "__has_extension(x)=__tov_feature_##x");
    for (const char* feature : features) {
        cpp_define_printf_quiet(engine, "__tov_feature_%s=1", feature);
        // The pasted argument keeps its underscores: for a feature "x", __has_feature(__x__) gives
        // __tov_feature___x__, which needs a definition beside __tov_feature_x.
        cpp_define_printf_quiet(engine, "__tov_feature___%s__=1", feature);
    }
}
