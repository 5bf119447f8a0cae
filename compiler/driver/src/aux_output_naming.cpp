// The names of auxiliary outputs: dump directory, dump base and output base.
#include "driver/aux_output_naming.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "driver/input_files.h"
#include "driver/run_state.h"
#include "options/decoded_option.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

namespace {

// Decides how auxiliary and dump outputs are named from the output name, the dump options and the
// inputs, and keeps the result in run_state. settle_aux_output_names runs first: it picks a
// directory, then either folds a base name into it with a trailing dash or stores the base as
// output_base. adjust_aux_output_names_for_link later turns that result into a prefix ending in a
// dot for the link step, and relies on the length and dash flag left by the first step. The names
// "-" and "/dev/null" do not count as files to derive a name from.
bool is_actual_file(const char* name)
{
    return name != nullptr && std::strcmp(name, "-") != 0 && std::strcmp(name, "/dev/null") != 0;
}

bool ends_with(const char* text, const char* end)
{
    std::size_t a = std::strlen(text);
    std::size_t b = std::strlen(end);
    // The length test comes first, because a longer end would make text + a - b point before the
    // text.
    return b <= a && std::strcmp(text + a - b, end) == 0;
}

bool is_base_plus_one_suffix(const char* name, const char* base)
{
    // For base "foo", "foo.c" matches, but "foo.tar.c" has a second dot and "foobar.c" has no dot
    // after the base. A successful strncmp proves that name[length] can be read.
    std::size_t length = std::strlen(base);
    return std::strncmp(name, base, length) == 0 && name[length] == '.' &&
           std::strchr(name + length + 1, '.') == nullptr;
}

void append_to_dump_dir(const std::string& text)
{
    // A null directory counts as empty. dump_dir_length is not updated here, so the callers must
    // bring it into step.
    std::string joined = run_state.dump_dir != nullptr ? run_state.dump_dir : "";
    joined += text;
    run_state.dump_dir = strdup_or_exit(joined.c_str());
}

// The base of a name without the part from its last "." after the first character.
std::string strip_last_suffix(const char* name)
{
    std::string base = name;
    std::size_t dot = base.rfind('.');
    // A dot in first place is part of the name: ".foo" stays whole, while "a.b.c" becomes "a.b".
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    return base;
}

}  // namespace

// Returns the index of the only input to compile, -1 if there is none and -2 if there are several.
// Inputs with a "*" language are skipped, and so are "lto" inputs when wpa_mode is set; an input
// without a language counts whatever its suffix.
int sole_compiled_input()
{
    int found = -1;
    for (std::size_t i = 0; i < input_files.count; ++i) {
        const char* language = input_files.entries[i].language;
        if (language != nullptr && language[0] == '*')
            continue;
        if (run_state.wpa_mode != nullptr && language != nullptr && std::strcmp(language, "lto") == 0)
            continue;
        if (found != -1)
            return -2;
        found = static_cast<int>(i);
    }
    return found;
}

void settle_aux_output_names()
{
    driver_run_state& s = run_state;
    // Remembered now because step 1 may replace or clear dump_dir, and later steps still ask
    // whether one was given.
    bool explicit_dump_dir = s.dump_dir != nullptr;
    const char* output = s.output_name;

    // 1. The dump directory from the output name.
    if ((explicit_dump_dir && !s.save_temps_overrides_dumpdir) || (output != nullptr && !is_actual_file(output))) {
        // kept as it is
    } else if (s.save_temps_mode != SAVE_TEMPS_CWD && output != nullptr) {
        // The basename points into output, so the difference is the directory's length with its
        // slash: "out/foo" gives "out/", and plain "foo" leaves the directory null.
        s.dump_dir = nullptr;
        const char* base = path_basename(output);
        if (base != output)
            s.dump_dir = strndup_or_exit(output, static_cast<std::size_t>(base - output));
    } else {
        s.dump_dir = nullptr;
    }
    // Must follow step 1, which still tells SAVE_TEMPS_CWD from the other modes.
    if (s.save_temps_mode != SAVE_TEMPS_NONE)
        s.save_temps_mode = SAVE_TEMPS_DUMP;

    // 2. and 3.
    if (s.dump_dir != nullptr && s.dump_base != nullptr && std::strchr(s.dump_base, '/') != nullptr)
        s.dump_dir = nullptr;
    // The extension must be shorter than the base and end it, so cutting it off always leaves a
    // name: ".c" fits "foo.c" but not ".c".
    if (s.dump_base_ext != nullptr && s.dump_base != nullptr && s.dump_base[0] != '\0' &&
        !(std::strlen(s.dump_base_ext) < std::strlen(s.dump_base) && ends_with(s.dump_base, s.dump_base_ext)))
        s.dump_base_ext = nullptr;

    int sole = sole_compiled_input();
    if (s.dump_base != nullptr && s.dump_base[0] != '\0' && (sole == -2 || (!s.no_link && !explicit_dump_dir))) {
        // 4. The base goes into the directory.
        std::string base(s.dump_base);
        if (s.dump_base_ext != nullptr)
            base.erase(base.size() - std::strlen(s.dump_base_ext));
        // With directory "out/", base "foo.c" and extension ".c" this gives "out/foo-". The base
        // is then cleared so that step 6 does not use it again.
        append_to_dump_dir(base + "-");
        s.dump_base = nullptr;
        s.dump_base_ext = nullptr;
        s.dump_dir_dash_added = true;
    } else if (!s.no_link && (!explicit_dump_dir || (s.dump_base != nullptr && s.dump_base[0] == '\0'))) {
        // 5. A base from the link output.
        std::string base = "a";
        // Without a real output file the base stays "a". Otherwise "prog.exe" becomes "prog" and
        // "a.out" becomes "a", while "prog.1" keeps its suffix.
        if (is_actual_file(output)) {
            base = path_basename(output);
            if (s.dump_base_ext != nullptr) {
                std::size_t ext = std::strlen(s.dump_base_ext);
                if (ext < base.size() && ends_with(base.c_str(), s.dump_base_ext))
                    base.erase(base.size() - ext);
            } else {
                std::size_t dot = base.rfind('.');
                if ((dot != std::string::npos && dot > 0 && base.compare(dot, std::string::npos, ".exe") == 0) ||
                    base == "a.out")
                    base.erase(dot);
            }
        }
        if (s.output_base != nullptr)
            internal_error("in %s, output base already set", "process_command");
        // The length stays 0 although the base may be set next; the link adjustment measures the
        // string itself.
        s.output_base_length = 0;
        // An output "foo" built from the single input "foo.c" keeps "foo" as output base. With
        // "main.c" as input, the directory gets "foo-" instead, so the dumps carry the output's
        // name.
        if (s.dump_base != nullptr ||
            (sole >= 0 && is_base_plus_one_suffix(path_basename(input_files.entries[sole].name), base.c_str()))) {
            s.output_base = strdup_or_exit(base.c_str());
        } else {
            append_to_dump_dir(base + "-");
            s.dump_dir_dash_added = true;
        }
        if (!explicit_dump_dir || s.dump_base != nullptr)
            s.dump_base_ext = nullptr;
    }

    // 6. The base for compilations.
    if ((s.dump_base != nullptr || s.no_link) && !(s.dump_base != nullptr && s.dump_base[0] == '\0')) {
        if (s.output_base != nullptr)
            internal_error("in %s, output base already set", "process_command");
        if (s.dump_base != nullptr) {
            // Step 4 already cleared the dump base when there are several inputs, so this cannot
            // hold here.
            if (sole == -2)
                internal_error("in %s, dump base with several inputs", "process_command");
            std::string base(s.dump_base);
            if (s.dump_base_ext != nullptr)
                base.erase(base.size() - std::strlen(s.dump_base_ext));
            s.output_base = strdup_or_exit(base.c_str());
        } else if (is_actual_file(output)) {
            // For output "obj/foo.o" the base is "foo".
            s.output_base = strdup_or_exit(strip_last_suffix(path_basename(output)).c_str());
        }
        s.output_base_length = s.output_base != nullptr ? std::strlen(s.output_base) : 0;
    }

    // 7. and 8.
    s.dump_dir_length = s.dump_dir != nullptr ? std::strlen(s.dump_dir) : 0;
    // An extension has meaning only beside a dump base that it ends, so it is dropped when the
    // base is null or empty.
    if (s.dump_base_ext != nullptr) {
        if (s.dump_base == nullptr || s.dump_base[0] == '\0')
            s.dump_base_ext = nullptr;
        else if (!ends_with(s.dump_base, s.dump_base_ext))
            internal_error("in %s, dump base extension not at the end of the dump base", "process_command");
    }
}

// Makes the names ready for the link step. With directory "out/" and output base "foo" the prefix
// becomes "out/foo."; a directory "out/prog-" becomes "out/prog.". Once either has happened, a
// second call would find a dot where it expects the dash and stop with an internal error.
void adjust_aux_output_names_for_link()
{
    driver_run_state& s = run_state;
    if (s.output_base != nullptr && s.output_base[0] != '\0') {
        std::size_t old_length = s.dump_dir != nullptr ? std::strlen(s.dump_dir) : 0;
        if (old_length != s.dump_dir_length)
            internal_error("in %s, dump directory length out of step", "maybe_run_linker");
        append_to_dump_dir(std::string(s.output_base) + ".");
        // The extra 1 is the dot.
        s.dump_dir_length += std::strlen(s.output_base) + 1;
        s.dump_dir_dash_added = true;
    } else if (s.dump_dir_dash_added) {
        std::size_t length = s.dump_dir != nullptr ? std::strlen(s.dump_dir) : 0;
        if (length == 0 || s.dump_dir[length - 1] != '-')
            internal_error("in %s, dump directory does not end in %<-%>", "maybe_run_linker");
        s.dump_dir[length - 1] = '.';
    }
    if (s.dump_dir_dash_added) {
        if (s.dump_dir_length == 0 || s.dump_dir[s.dump_dir_length - 1] != '.')
            internal_error("in %s, dump directory does not end in %<.%>", "maybe_run_linker");
        // The length leaves out the final dot while the string keeps it: "out/foo." is stored with
        // length 7.
        --s.dump_dir_length;
    }
    s.output_base = nullptr;
    s.output_base_length = 0;
}

const char* run_output_basename(const decoded_option* options, std::size_t count)
{
    const char* output = nullptr;
    // Starts at 1 to pass over the entry for the program itself; the last -o wins.
    for (std::size_t i = 1; i < count; ++i) {
        if (options[i].option_index == OPT_o)
            output = options[i].argument;
    }
    return is_actual_file(output) && output[0] != '\0' ? output : nullptr;
}
