// The table of spec functions and the functions that test or edit files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "containers/heap_vector.h"
#include "diagnostics/localization.h"
#include "driver/env_manager.h"
#include "driver/input_files.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/specs_file.h"
#include "driver/switch_table.h"
#include "options/option_values.h"
#include "spec/brace_groups.h"
#include "spec/spec_functions.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/filenames.h"
#include "target/aarch64_options.h"
#include "target/host_cpu_detect.h"

// Maps spec function names to code and implements the functions that look up files, read the
// environment, test sanitizer settings or edit the list of compiler outputs. Every function takes
// an argument count and array, and returns text for the spec interpreter or null for none; some
// work only through side effects. Lookup goes through find_spec_function, which tries the built-in
// table first and then the functions added at run time. The table also records whether the
// returned text is newly allocated, so each function's way of returning must agree with its row.
const char* compare_debug_dump_opt_spec_function(int argc, const char** argv);
const char* compare_debug_self_opt_spec_function(int argc, const char** argv);
const char* dumps_spec_function(int argc, const char** argv);
const char* version_compare_spec_function(int argc, const char** argv);
const char* greater_than_spec_func(int argc, const char** argv);
const char* debug_level_greater_than_spec_func(int argc, const char** argv);
const char* dwarf_version_greater_than_spec_func(int argc, const char** argv);

namespace {

// A relative path fails even if the file exists, so results never depend on the current directory.
bool readable_absolute(const char* path) { return path[0] == '/' && access(path, R_OK) == 0; }

// Returns the variable's value followed by the second argument. Each character of the value gets a
// backslash so that the interpreter takes it literally, while the suffix is left as spec text: the
// value "ab" with suffix "/x" gives "\a\b/x".
const char* getenv_spec_function(int argc, const char** argv)
{
    if (argc != 2)
        return nullptr;
    const char* value = driver_env.getenv(argv[0]);
    if (value == nullptr) {
        // When undefined variables are allowed, a slash and the variable's name stand in for the
        // value.
        if (run_state.undefined_env_allowed)
            return concat_strings("/", argv[0], nullptr);
        fatal_error(UNKNOWN_LOCATION, "environment variable %qs not defined", argv[0]);
    }
    std::size_t length = std::strlen(value);
    std::size_t suffix_length = std::strlen(argv[1]);
    // Two bytes per value character, then the suffix and its terminator: "ab" and "/x" need 7.
    char* result = static_cast<char*>(malloc_or_exit(2 * length + suffix_length + 1));
    char* out = result;
    for (const char* p = value; *p != '\0'; ++p) {
        *out++ = '\\';
        *out++ = *p;
    }
    // The extra byte copies the suffix's terminator, which also ends the result.
    std::memcpy(out, argv[1], suffix_length + 1);
    return result;
}

const char* if_exists_spec_function(int argc, const char** argv)
{
    // Returns the argument itself, not a copy, so its table row must not mark the text as new.
    return argc == 1 && readable_absolute(argv[0]) ? argv[0] : nullptr;
}

const char* if_exists_else_spec_function(int argc, const char** argv)
{
    if (argc != 2)
        return nullptr;
    return readable_absolute(argv[0]) ? argv[0] : argv[1];
}

const char* if_exists_then_else_spec_function(int argc, const char** argv)
{
    if (argc != 2 && argc != 3)
        return nullptr;
    if (readable_absolute(argv[0]))
        return argv[1];
    // With only two arguments a missing file yields nothing.
    return argc == 3 ? argv[2] : nullptr;
}

// Answers whether the named sanitizer is switched on, with non-null text for yes. An unknown word
// counts as off.
const char* sanitize_spec_function(int argc, const char** argv)
{
    if (argc != 1 || driver_options == nullptr)
        return nullptr;
    auto mask = static_cast<unsigned>(driver_options->x_sanitize_mask);
    auto trap = static_cast<unsigned>(driver_options->x_sanitize_trap_mask);
    const char* word = argv[0];
    bool on = false;
    if (std::strcmp(word, "address") == 0)
        on = (mask & 0x2) != 0;
    else if (std::strcmp(word, "hwaddress") == 0)
        on = (mask & 0x20000000) != 0;
    else if (std::strcmp(word, "kernel-address") == 0)
        on = (mask & 0x4) != 0;
    else if (std::strcmp(word, "kernel-hwaddress") == 0)
        on = (mask & 0x40000000) != 0;
    else if (std::strcmp(word, "thread") == 0)
        on = (mask & 0x8) != 0;
    else if (std::strcmp(word, "undefined") == 0)
        on = (mask & 0x3ffffe0 & ~trap) != 0;
    else if (std::strcmp(word, "leak") == 0)
        on = (mask & (0x1 | 0x8 | 0x10)) == 0x10;
    return on ? "" : nullptr;
}

// Slots past input_files.count belong to added libraries, so compiler_outputs must have room for
// this many entries.
std::size_t output_slot_count() { return input_files.count + run_state.added_library_count; }

// Gives every matching input's output a new name. It works through compiler_outputs alone and
// always returns null, so no text enters the spec.
const char* replace_outfile_spec_function(int argc, const char** argv)
{
    if (argc != 2)
        internal_error("wrong number of arguments to %qs", "replace-outfile");
    // No output list yet means nothing to rename.
    if (run_state.compiler_outputs == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < input_files.count; ++i) {
        const char* output = run_state.compiler_outputs[i];
        // The new name is a copy handed to keep_for_run, because the argument strings belong to
        // this one call.
        if (output != nullptr && filename_compare(output, argv[0]) == 0)
            run_state.compiler_outputs[i] = keep_for_run(strdup_or_exit(argv[1]));
    }
    return nullptr;
}

const char* remove_outfile_spec_function(int argc, const char** argv)
{
    if (argc != 1)
        internal_error("wrong number of arguments to %qs", "remove-outfile");
    if (run_state.compiler_outputs == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < output_slot_count(); ++i) {
        const char* output = run_state.compiler_outputs[i];
        // A null slot is how an output is dropped; maybe_run_linker then counts that input only if
        // it is flagged for the linker.
        if (output != nullptr && filename_compare(output, argv[0]) == 0)
            run_state.compiler_outputs[i] = nullptr;
    }
    return nullptr;
}

const char* include_spec_function(int argc, const char** argv)
{
    if (argc != 1)
        internal_error("wrong number of arguments to %qs", "include");
    char* found = locate_file(&startfile_search_path, argv[0], ACCESS_READ, true);
    // If the search finds nothing, the name is tried as given, so a path outside the search path
    // can still be loaded.
    load_specs_file(found != nullptr ? found : argv[0], false, false);
    std::free(found);
    return nullptr;
}

// Each way out returns a fresh string, even for an absolute path or a name that was not found,
// since the caller frees the result.
const char* find_file_spec_function(int argc, const char** argv)
{
    if (argc != 1)
        internal_error("wrong number of arguments to %qs", "find-file");
    if (argv[0][0] == '/')
        return strdup_or_exit(argv[0]);
    char* found = locate_file(&startfile_search_path, argv[0], ACCESS_READ, true);
    return found != nullptr ? found : strdup_or_exit(argv[0]);
}

const char* find_plugindir_spec_function(int argc, const char**)
{
    if (argc != 0)
        internal_error("wrong number of arguments to %qs", "find-plugindir");
    char* found = locate_file(&startfile_search_path, "plugin", ACCESS_READ, true);
    // If no plugin directory is found, the bare name "plugin" goes into the option.
    char* option = concat_strings("-iplugindir=", found != nullptr ? found : "plugin", nullptr);
    std::free(found);
    return option;
}

const char* print_asm_header_spec_function(int, const char**)
{
    std::printf("%s", diagnostic_translate("Assembler options\n=================\n\n"));
    std::printf("%s", diagnostic_translate("Use \"-Wa,OPTION\" to pass \"OPTION\" to the assembler.\n\n"));
    std::fflush(stdout);
    return nullptr;
}

// Turns library arguments into linker plugin options and drops everything else. "-lc", "-l", "m",
// "libx.a", "y.o" yields pass-through options for -lc, -lm and libx.a.
const char* pass_through_libs_spec_function(int argc, const char** argv)
{
    // Must be on the heap from the start, as it is replaced while the list grows and freed by the
    // caller at the end.
    char* result = strdup_or_exit(" ");
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i];
        std::size_t length = std::strlen(argument);
        if (std::strncmp(argument, "-l", 2) == 0) {
            const char* name = argument + 2;
            if (*name == '\0') {
                // A bare -l takes its name from the next argument, which the increment also
                // consumes. At the end of the list there is no name, so the -l is dropped.
                if (++i == argc)
                    break;
                name = argv[i];
            }
            result = concat_strings_replacing(result, result, "-plugin-opt=-pass-through=-l", name, " ", nullptr);
        } else if (length >= 2 && std::strcmp(argument + length - 2, ".a") == 0) {
            result = concat_strings_replacing(result, result, "-plugin-opt=-pass-through=", argument, " ", nullptr);
        }
    }
    return result;
}

// Takes an option prefix, a file name and a directory, and returns the prefix joined to the path
// where the file was found. A file found nowhere gives null without a message, so no option is
// added.
const char* fortran_preinclude_file_spec_function(int argc, const char** argv)
{
    if (argc != 3)
        return nullptr;
    char* found = locate_file(&include_search_path, argv[1], ACCESS_READ, false);
    // The second search path is built only after the include path fails. It lists the caller's
    // directory, then the fixed target directory, then the system one.
    if (found == nullptr) {
        search_path preinclude{nullptr, 0, "preinclude"};
        insert_prefix(&preinclude, argv[2], nullptr, PRIORITY_LAST, 0, 0);
        insert_prefix(&preinclude,
                      "/usr/lib/tov/aarch64-marlow-linux-musl/13.3.0/../../../../aarch64-marlow-linux-musl/include/"
                      "finclude/",
                      nullptr, PRIORITY_LAST, 0, 0);
        if (run_state.system_root != nullptr) {
            std::size_t root_length = std::strlen(run_state.system_root);
            // Drops one trailing slash, because the pieces that follow bring their own: "/sr/"
            // gives "/sr/usr/include/finclude/" when there is no headers suffix.
            if (root_length > 0 && run_state.system_root[root_length - 1] == '/')
                --root_length;
            char* root = strndup_or_exit(run_state.system_root, root_length);
            char* directory = concat_strings(
                root, run_state.sysroot_headers_suffix != nullptr ? run_state.sysroot_headers_suffix : "",
                "/usr/include/finclude/", nullptr);
            insert_prefix(&preinclude, directory, "TOV", PRIORITY_LAST, 0, 0);
            std::free(directory);
            std::free(root);
        } else {
            insert_prefix(&preinclude, "/usr/include/finclude/", nullptr, PRIORITY_LAST, 0, 0);
        }
        found = locate_file(&preinclude, argv[1], ACCESS_READ, false);
        // found is kept past this point as a separate string, and is freed below once it has been
        // joined.
        clear_search_path(&preinclude);
    }
    if (found == nullptr)
        return nullptr;
    char* result = concat_strings(argv[0], found, nullptr);
    std::free(found);
    return result;
}

// The third value tells run_spec_function_call to free the text after use. Rows for functions that
// return a literal or one of their arguments must leave it out, since freeing those would be
// invalid; a function that allocates needs it, or its text leaks.
const spec_function_entry builtin_functions[] = {
    {"getenv", getenv_spec_function, true},
    {"if-exists", if_exists_spec_function},
    {"if-exists-else", if_exists_else_spec_function},
    {"if-exists-then-else", if_exists_then_else_spec_function},
    {"sanitize", sanitize_spec_function},
    {"replace-outfile", replace_outfile_spec_function},
    {"remove-outfile", remove_outfile_spec_function},
    {"version-compare", version_compare_spec_function},
    {"include", include_spec_function},
    {"find-file", find_file_spec_function, true},
    {"find-plugindir", find_plugindir_spec_function, true},
    {"print-asm-header", print_asm_header_spec_function},
    {"compare-debug-dump-opt", compare_debug_dump_opt_spec_function, true},
    {"compare-debug-self-opt", compare_debug_self_opt_spec_function, true},
    {"pass-through-libs", pass_through_libs_spec_function, true},
    {"dumps", dumps_spec_function, true},
    {"gt", greater_than_spec_func},
    {"debug-level-gt", debug_level_greater_than_spec_func},
    {"dwarf-version-gt", dwarf_version_greater_than_spec_func},
    {"fortran-preinclude-file", fortran_preinclude_file_spec_function, true},
    {"local_cpu_detect", host_detect_local_cpu, true},
    {"rewrite_mcpu", aarch64_rewrite_mcpu, true},
};

// Searched after the built-in table, so an entry here cannot replace a built-in function.
heap_vector<spec_function_entry> added_functions;

const spec_function_entry* find_in(const spec_function_entry* begin, const spec_function_entry* end, const char* name,
                                   std::size_t length)
{
    for (const spec_function_entry* entry = begin; entry != end; ++entry)
        if (std::strlen(entry->name) == length && std::strncmp(entry->name, name, length) == 0)
            return entry;
    return nullptr;
}

}  // namespace

const spec_function_entry* find_spec_function(const char* name, std::size_t length)
{
    const spec_function_entry* entry =
        find_in(std::begin(builtin_functions), std::end(builtin_functions), name, length);
    if (entry != nullptr)
        return entry;
    return find_in(added_functions.begin(), added_functions.end(), name, length);
}

// The first registration of a name wins, and a later or built-in duplicate is ignored silently.
// The entry keeps the name pointer, so that string must stay valid for as long as lookups are
// made. The third value is left at its default, as in the two-value built-in rows.
void register_spec_function(const char* name, spec_function function)
{
    if (find_spec_function(name, std::strlen(name)) == nullptr)
        added_functions.push(spec_function_entry{name, function});
}
