// Running each input's compiler spec.
#include "spec/compile_inputs.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/compiler_table.h"
#include "driver/input_files.h"
#include "driver/process_command.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "spec/file_name_directives.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/spec_functions.h"
#include "spec/temp_file_lists.h"

namespace {

// Runs the compiler spec of each input not yet compiled and, when compare-debug is on, runs it
// again and compares the two dumps. Each input is first selected into spec_state, where spec
// functions and error texts look it up. An input without a compiler is flagged as linker input
// instead. A failure removes the failure files and raises the error count, yet the loop goes on to
// the next input. The pre-link hook runs only if no errors were reported.
bool is_linker_option(const input_file_record& input) { return input.language != nullptr && input.language[0] == '*'; }

// The second compilation of -fcompare-debug and the comparison; false when
// the input failed.
bool recompile_and_compare(const compiler_entry* row)
{
    if (run_state.verbose)
        inform(UNKNOWN_LOCATION, "recompiling with %<-fcompare-debug%>");
    // A negative state marks the second run, in which the spec functions record the second dump
    // name and reuse the first run's random seed. A state of 1 becomes -1 here and 1 again after
    // the run.
    run_state.compare_debug_state = -run_state.compare_debug_state;
    switch_table* saved = current_switches;
    if (compare_debug_switches != nullptr)
        current_switches = compare_debug_switches;
    int result = run_spec(row->spec);
    // Switches and state are restored before the result is examined, so the early return cannot
    // leave the next input in second-run mode.
    current_switches = saved;
    run_state.compare_debug_state = -run_state.compare_debug_state;
    if (result < 0) {
        error_at(UNKNOWN_LOCATION, "during %<-fcompare-debug%> recompilation");
        return false;
    }
    // With equal names the second run would have written over the first dump, and the comparison
    // would prove nothing.
    if (compare_debug_second_dump == nullptr || std::strcmp(compare_debug_first_dump, compare_debug_second_dump) == 0)
        internal_error("missing or repeated dump names in %qs", "do_spec_on_infiles");
    if (run_state.verbose)
        inform(UNKNOWN_LOCATION, "comparing final insns dumps");
    return !compare_debug_dumps_differ(compare_debug_first_dump, compare_debug_second_dump);
}

// False when the input failed.
bool compile_input(const compiler_entry* row)
{
    // A spec starting with '#' stands for a compiler that is absent; the text after the '#' is the
    // name shown, so "#foo" reports foo.
    if (row->spec[0] == '#') {
        error_at(UNKNOWN_LOCATION, "%s: %s compiler not installed on this system", spec_state.input_name,
                 row->spec + 1);
        return false;
    }
    // A name left from an earlier input would pass the null test below and start a comparison this
    // input did not ask for.
    if (run_state.compare_debug_state != 0)
        clear_compare_debug_dumps();
    int result = run_spec(row->spec);
    input_files.entries[spec_state.input_index].compiled = true;
    bool ok = result >= 0;
    if (ok && run_state.compare_debug_state != 0 && compare_debug_first_dump != nullptr)
        ok = recompile_and_compare(row);
    if (run_state.compare_debug_state != 0)
        clear_compare_debug_dumps();
    return ok;
}

}  // namespace

void do_spec_on_infiles()
{
    for (std::size_t i = 0; i < input_files.count; ++i) {
        input_file_record& input = input_files.entries[i];
        spec_state.input_index = i;
        select_input_file(input.name);
        if (input.compiled)
            continue;
        run_state.compiler_outputs[i] = input.name;
        const compiler_entry* row =
            find_compiler_for_file(spec_state.input_name, spec_state.input_name_length, input.language);
        spec_state.input_compiler = row;
        bool failed = false;
        if (row != nullptr)
            failed = !compile_input(row);
        else
            run_state.linker_input_flags[i] = 1;
        if (failed) {
            remove_failure_files();
            ++global_diagnostic_engine->kind_counts[DIAG_ERROR];
        }
        // Done after success and failure alike, so one input's list does not carry over to the
        // next.
        forget_failure_files();
    }

    for (std::size_t i = 0; i < input_files.count; ++i) {
        const input_file_record& input = input_files.entries[i];
        // Leaves spec_state on the first input that has a compiler or an explicit language not
        // starting with '*', rather than on the last one the loop above visited.
        if (input.compiler != nullptr || (input.language != nullptr && !is_linker_option(input))) {
            spec_state.input_index = i;
            select_input_file(input.name);
            spec_state.input_compiler = input.compiler;
            break;
        }
    }
    if (!any_errors_reported()) {
        spec_state.input_index = input_files.count;
        if (language_pre_link_hook() != 0)
            ++global_diagnostic_engine->kind_counts[DIAG_ERROR];
    }
}
