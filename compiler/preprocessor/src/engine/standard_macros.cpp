/*
 * Chooses the predefined macros that depend on language and options, and returns them as texts of
 * a name, a space and a value. cpp_define_builtins defines them in list order. The texts are
 * string literals, so nobody has to free them.
 */
#include "engine/standard_macros.h"

namespace {

// There is no bounds check: texts needs room for six entries, the most that
// cpp_standard_macro_texts can add.
void add(standard_macro_list& list, const char* text) { list.texts[list.count++] = text; }

const char* cplusplus_text(int language)
{
    switch (language) {
    case LANG_VAM_CXX23:
    case LANG_ISO_CXX23:
        return "__cplusplus 202100L";
    case LANG_VAM_CXX20:
    case LANG_ISO_CXX20:
        return "__cplusplus 202002L";
    case LANG_VAM_CXX17:
    case LANG_ISO_CXX17:
        return "__cplusplus 201703L";
    case LANG_VAM_CXX14:
    case LANG_ISO_CXX14:
        return "__cplusplus 201402L";
    case LANG_VAM_CXX11:
    case LANG_ISO_CXX11:
        return "__cplusplus 201103L";
    default:
        return "__cplusplus 199711L";
    }
}

// Null when the language has no version macro.
const char* c_version_text(const cpp_option_set& options)
{
    switch (options.lang) {
    case LANG_ASSEMBLER:
        return "__ASSEMBLER__ 1";
    case LANG_ISO_C94:
        return "__STDC_VERSION__ 199409L";
    case LANG_VAM_C2X:
    case LANG_ISO_C2X:
        return "__STDC_VERSION__ 202000L";
    case LANG_VAM_C17:
    case LANG_ISO_C17:
        return "__STDC_VERSION__ 201710L";
    case LANG_VAM_C11:
    case LANG_ISO_C11:
        return "__STDC_VERSION__ 201112L";
    // Reached by the C89 and C99 languages: C99 gets 199901L, while C89, with is_c99 off, gets
    // null and so no version macro.
    default:
        return options.is_c99 ? "__STDC_VERSION__ 199901L" : nullptr;
    }
}

}  // namespace

standard_macro_list cpp_standard_macro_texts(const cpp_engine* engine, int hosted)
{
    const cpp_option_set& options = engine->options;
    standard_macro_list list{};
    // "__STDC__" is a built-in instead when system headers see it as 0.
    if (!options.traditional && !(options.stdc_zero_in_system_headers && !options.iso_strict))
        add(list, "__STDC__ 1");
    // The C version is looked up only when is_cxx is off, so C++ gets no __STDC_VERSION__ from
    // this list.
    if (options.is_cxx)
        add(list, cplusplus_text(options.lang));
    else if (const char* version = c_version_text(options))
        add(list, version);
    // LANG_VAM_C99 has unicode_literals in its table row and gets both macros; LANG_ISO_C99 does
    // not. C++98 is excluded even if the option is switched on separately.
    if (options.unicode_literals && options.lang != LANG_VAM_CXX98 && options.lang != LANG_ISO_CXX98) {
        add(list, "__STDC_UTF_16__ 1");
        add(list, "__STDC_UTF_32__ 1");
    }
    add(list, hosted ? "__STDC_HOSTED__ 1" : "__STDC_HOSTED__ 0");
    if (options.is_objc)
        add(list, "__OBJC__ 1");
    return list;
}
