// Quoted option lists and rendered command lines.
#include "options/exported_option_lists.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "options/decoded_option.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/obstack.h"

// Converts between option data and text: quoted option lists are split into arguments or rewritten
// for the assembler, decoded records are rendered as one recorded command line, and an option
// index is mapped to its diagnostic name or documentation link. The assembler rewrite splits its
// input on a private scratch obstack and appends the result to the caller's. Rendering passes each
// record through a filter, and the producer string puts language and version in front of the
// rendered line.
const char* option_documentation_base_url = "https://docs.tarvel.org/tov/13.3.0/";

// Leaves an open object on the stack with one char pointer per quoted argument and a closing null,
// which the count excludes; the caller must close it to get the array. The characters sit in an
// earlier, closed object on the same stack, so the array and its strings share one lifetime.
void split_exported_option_list(const char* text, obstack* stack, std::size_t* count_out)
{
    obstack_append_terminated(stack, text, std::strlen(text));
    char* copy = static_cast<char*>(obstack_close_object(stack));
    std::size_t count = 0;
    char* read = copy;
    while (*read) {
        if (*read != '\'') {
            ++read;
            continue;
        }
        char* start = ++read;
        char* write = start;
        char* pointer = start;
        obstack_append(stack, &pointer, sizeof pointer);
        ++count;
        // Unquoting happens in place: an escaped quote reads four characters and writes one, so
        // write never passes read. The input 'it'\''s' ends up as the string it's.
        for (;;) {
            // An unclosed quote must stop here. The loop relies on fatal_error not returning,
            // since the code below would step over the terminator.
            if (*read == '\0')
                fatal_error(current_input_location, "malformed %<COLLECT_TOV_OPTIONS%>");
            // The escape has to be tested before the plain quote, because it begins with one; the
            // other order would end the argument too early.
            if (std::strncmp(read, "'\\''", 4) == 0) {
                *write++ = '\'';
                read += 4;
                continue;
            }
            if (*read == '\'')
                break;
            *write++ = *read++;
        }
        *write = '\0';
        ++read;
    }
    const char* none = nullptr;
    obstack_append(stack, &none, sizeof none);
    *count_out = count;
}

// Appends to the caller's open object and neither terminates nor closes it, so more text can
// follow. The list '-a' '-b' adds '-Xassembler' '-a' '-Xassembler' '-b', with a leading space.
void prefix_assembler_option_list(const char* text, obstack* stack)
{
    obstack scratch;
    obstack_init_sized(&scratch, 0, 0, malloc_or_exit, std::free);
    std::size_t count = 0;
    split_exported_option_list(text, &scratch, &count);
    auto** arguments = static_cast<const char**>(obstack_close_object(&scratch));
    for (std::size_t i = 0; i < count; ++i) {
        obstack_append(stack, " '-Xassembler' ", 15);
        obstack_append_byte(stack, '\'');
        obstack_append(stack, arguments[i], std::strlen(arguments[i]));
        obstack_append_byte(stack, '\'');
    }
    obstack_release_to(&scratch, nullptr);
}

namespace {

bool skipped_by_name(std::size_t index)
{
    static const std::size_t skipped[] = {OPT_hash,
                                          OPT__output_pch,
                                          OPT__sysroot_,
                                          OPT_D,
                                          OPT_F,
                                          OPT_L,
                                          OPT_U,
                                          OPT_d,
                                          OPT_dumpbase,
                                          OPT_dumpbase_ext,
                                          OPT_dumpdir,
                                          OPT_fcanon_prefix_map,
                                          OPT_fchecking,
                                          OPT_fchecking_,
                                          OPT_fcompare_debug,
                                          OPT_fdebug_prefix_map_,
                                          OPT_fdiagnostics_color_,
                                          OPT_fdiagnostics_format_,
                                          OPT_fdiagnostics_show_caret,
                                          OPT_fdiagnostics_show_labels,
                                          OPT_fdiagnostics_show_line_numbers,
                                          OPT_fdiagnostics_show_location_,
                                          OPT_fdiagnostics_show_option,
                                          OPT_ffile_prefix_map_,
                                          OPT_fltrans_output_list_,
                                          OPT_fmacro_prefix_map_,
                                          OPT_fpreprocessed,
                                          OPT_fprofile_prefix_map_,
                                          OPT_frecord_tov_switches,
                                          OPT_fresolution_,
                                          OPT_fverbose_asm,
                                          OPT_grecord_tov_switches,
                                          OPT_nostdinc,
                                          OPT_nostdincxx,
                                          OPT_o,
                                          OPT_quiet,
                                          OPT_v,
                                          OPT_version,
                                          OPT_w};
    for (std::size_t s : skipped)
        if (s == index)
            return true;
    return false;
}

// Returns the option as it was typed, or null to leave it out. Both passes of render_command_line
// call it, so the answer must depend on the record alone, or the measured length would no longer
// match what is copied.
const char* recorded_text(const decoded_option& option)
{
    std::size_t index = option.option_index;
    if (index >= option_count)
        return nullptr;
    const option_record& row = option_table[index];
    if ((row.flags & OPTF_NO_RECORD) || skipped_by_name(index))
        return nullptr;
    // The argument is dropped, so -flto=8 and -flto=auto are both recorded as -flto.
    if (index == OPT_flto_)
        return "-flto";
    const char* canonical = option.canonical[0];
    // Whole families are dropped by the letter after the dash: -MD, -Wall and -include go out on
    // M, W and i.
    if (canonical && (canonical[1] == 'M' || canonical[1] == 'W' || canonical[1] == 'i'))
        return nullptr;
    if (canonical && canonical[1] == 'f' && std::strncmp(canonical + 2, "dump", 4) == 0)
        return nullptr;
    return option.original_text;
}

}  // namespace

char* render_command_line(const decoded_option* options, std::size_t count)
{
    std::size_t length = 0;
    // Counts one separator per option, and the allocation adds the terminator: -O2 and -g reserve
    // 4 + 3 + 1 = 8 bytes, of which the joined text uses 7.
    for (std::size_t i = 0; i < count; ++i)
        if (const char* text = recorded_text(options[i]))
            length += std::strlen(text) + 1;
    char* result = static_cast<char*>(malloc_or_exit(length + 1));
    char* end = result;
    for (std::size_t i = 0; i < count; ++i) {
        const char* text = recorded_text(options[i]);
        if (text == nullptr)
            continue;
        // Tests the output position and not i, because the first records may have been filtered
        // out and must not leave a leading space.
        if (end != result)
            *end++ = ' ';
        std::size_t n = std::strlen(text);
        std::memcpy(end, text, n);
        end += n;
    }
    *end = '\0';
    return result;
}

char* render_producer_string(const char* language, const decoded_option* options, std::size_t count)
{
    char* line = render_command_line(options, count);
    char* result = concat_strings(language, " ", "13.3.0", " ", line, nullptr);
    std::free(line);
    return result;
}

// Index 0 stands for a diagnostic with no option of its own. It gets -Werror only when the engine
// turns warnings into errors and the diagnostic was, or still is, a warning; a null engine yields
// null there.
char* option_name_for_diagnostic(diagnostic_engine* engine, int option_index, int original_kind, int final_kind)
{
    bool was_warning = original_kind == DIAG_WARNING || original_kind == DIAG_PEDWARN;
    if (option_index == 0) {
        if (engine && engine->warnings_are_errors && (was_warning || final_kind == DIAG_WARNING))
            return concat_strings("-Werror", nullptr);
        return nullptr;
    }
    const char* text = option_table[option_index].text;
    // A warning promoted to an error shows the switch that names it: skipping the two characters
    // of -W turns -Wunused into -Werror=unused.
    if (was_warning && final_kind == DIAG_ERROR)
        return concat_strings("-Werror=", text + 2, nullptr);
    return concat_strings(text, nullptr);
}

// The option text keeps its leading dash, so -Wunused ends the link with #index-Wunused. The text
// matches are tried before the Fortran flag, which counts only for rows without the C and C++
// flags.
char* option_documentation_url(int option_index)
{
    if (option_index == 0)
        return nullptr;
    const option_record& row = option_table[option_index];
    const char* page = "tov/Warning-Options.html";
    if (std::strstr(row.text, "analyzer-"))
        page = "tov/Static-Analyzer-Options.html";
    else if (std::strstr(row.text, "flto"))
        page = "tov/Optimize-Options.html";
    else if ((row.flags & OPTF_LANGUAGE_FORTRAN) && !(row.flags & (OPTF_LANGUAGE_C | OPTF_LANGUAGE_CXX)))
        page = "vamfortran/Error-and-Warning-Options.html";
    return concat_strings(option_documentation_base_url, page, "#index", row.text, nullptr);
}
