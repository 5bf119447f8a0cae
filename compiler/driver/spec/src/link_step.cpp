// The link step, and the entry the driver calls to compile and link.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/localization.h"
#include "driver/aux_output_naming.h"
#include "driver/input_files.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/spec_engine.h"
#include "driver/switch_table.h"
#include "spec/brace_groups.h"
#include "spec/compile_inputs.h"
#include "spec/exported_variables.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"
#include "support/alloc_or_exit.h"

namespace {

// Runs the link command once the inputs are compiled, and otherwise warns about linker inputs that
// went unused. compile_inputs_and_link is the outer sequence: it sets up the interpreter,
// compiles, links and cleans up. maybe_run_linker decides whether to link, and prepare_linker
// first rewrites the named specs that the link command may draw on. The steps share run_state,
// whose per-input flags and outputs tell what there is to link and whose command counter tells
// whether anything ran.
bool linker_plugin_disabled()
{
    for (std::size_t i = 0; i < current_switches->count; ++i)
        if (std::strcmp(current_switches->entries[i].name, "fno-use-linker-plugin") == 0 && switch_is_live(i, -1))
            return true;
    return false;
}

void set_named_spec(const char* name, const char* text)
{
    // A name with no spec behind it is ignored without a message.
    named_spec* spec = find_named_spec(name, std::strlen(name));
    if (spec != nullptr)
        set_static_spec(spec->text_variable, text, false);
}

void prepare_linker(const char* argv0)
{
    const char* linker = named_spec_text("linker", 6);
    if (std::strcmp(linker, "hollin") == 0) {
        char* found = locate_file(&exec_search_path, "hollin", ACCESS_EXECUTE, false);
        // When hollin is not on the exec path the spec falls back to ld, so the link command does
        // not name a program that was not found.
        if (found == nullptr)
            set_named_spec("linker", "ld");
        std::free(found);
    }
    // The plugin is looked up for either linker unless a live switch turns it off, and a missing
    // plugin then ends the run.
    if (!linker_plugin_disabled()) {
        char* plugin = locate_file(&exec_search_path, "libquarrow.so", ACCESS_READ, false);
        if (plugin == nullptr)
            fatal_error(UNKNOWN_LOCATION, "%<-fuse-linker-plugin%>, but %s not found", "libquarrow.so");
        set_named_spec("linker_plugin_file", escape_blanks(plugin));
        std::free(plugin);
    }
    set_named_spec("lto_tov", argv0);
}

void warn_unused_linker_inputs()
{
    for (std::size_t i = 0; i < input_files.count; ++i) {
        const input_file_record& input = input_files.entries[i];
        if (run_state.linker_input_flags[i] == 0)
            continue;
        // Inputs whose language starts with '*' are passed over without a warning.
        if (input.language != nullptr && input.language[0] == '*')
            continue;
        // A compiled input is reported under its output's name, since that is the file the linker
        // would have read.
        const char* name = run_state.compiler_outputs[i] != nullptr ? run_state.compiler_outputs[i] : input.name;
        warning_at(UNKNOWN_LOCATION, 0, "%s: linker input file unused because linking not done", name);
        // access runs right before the error so that %m still describes its failure.
        if (access(name, F_OK) != 0)
            error_at(UNKNOWN_LOCATION, "%s: linker input file not found: %m", name);
    }
}

}  // namespace

void maybe_run_linker(const char* argv0)
{
    std::size_t linker_inputs = 0;
    // An input counts if it is flagged for the linker or has a compiler output. With a count of
    // zero the link is skipped.
    for (std::size_t i = 0; i < input_files.count; ++i)
        if (run_state.linker_input_flags[i] != 0 || run_state.compiler_outputs[i] != nullptr)
            ++linker_inputs;
    adjust_aux_output_names_for_link();

    if (linker_inputs > 0 && !any_errors_reported() && run_state.subprocess_help_mode < 2) {
        // Remembered so that the check after run_spec can tell whether the link spec ran any
        // command. If it ran none, control falls through to the warnings about unused inputs.
        int commands_before = run_state.commands_run;
        check_inherited_jobserver();
        if (!run_state.no_link)
            prepare_linker(argv0);
        export_link_search_paths();
        if (run_state.subprocess_help_mode == 1) {
            std::printf("%s", diagnostic_translate("\nLinker options\n==============\n\n"));
            std::printf("%s", diagnostic_translate("Use \"-Wl,OPTION\" to pass \"OPTION\" to the linker.\n\n"));
            // Flushed so that the heading comes out before anything a child process writes to the
            // same stream.
            std::fflush(stdout);
        }
        // A failed spec is entered in the error count directly, as no diagnostic is issued here.
        if (run_spec(link_command_spec) < 0)
            global_diagnostic_engine->kind_counts[DIAG_ERROR] = 1;
        if (run_state.commands_run != commands_before)
            return;
    }
    if (!any_errors_reported())
        warn_unused_linker_inputs();
}

void compile_inputs_and_link(const char* argv0)
{
    init_spec_interpreter();
    do_spec_on_infiles();
    maybe_run_linker(argv0);
    // Failure files go only when errors were reported, while temporary files are removed in both
    // cases. Both wait until after the link, which may still need them.
    if (any_errors_reported())
        remove_failure_files();
    remove_temp_files();
}
