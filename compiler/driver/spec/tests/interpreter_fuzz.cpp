// Fuzz target: the spec interpreter over arbitrary spec texts and switches.
// Input: the first line holds blank-separated switches, the rest is a spec.
// Commands are only echoed (as under -###), never run. Diagnosed errors end
// a real run with exit(); here exit() returns to the harness instead, so
// only memory faults and hangs count as findings. (Run libFuzzer with
// -close_fd_mask=2 to silence the echo.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/diagnostic_engine.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "spec/file_name_directives.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"
#include "fuzz_exit.h"

namespace {

void prepare_process()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    init_spec_defaults();
    build_default_link_specs();
    run_state.verbose = 1;
    run_state.verbose_only = 1;
}

void run_one(const std::string& switches, const std::string& spec)
{
    diagnostic_engine_init(global_diagnostic_engine, 0);
    init_spec_interpreter();
    std::vector<std::string> words;
    for (std::size_t start = 0; start < switches.size();) {
        std::size_t end = switches.find(' ', start);
        if (end == std::string::npos)
            end = switches.size();
        if (end > start)
            words.push_back("-" + switches.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& word : words) {
        const char* argument = "arg.o";
        record_switch(word.c_str(), word.size() % 2, &argument, false, true);
    }
    terminate_switch_table(current_switches);
    select_input_file("dir/input.c");
    expand_spec(spec.c_str(), nullptr);
    finish_spec_command();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    prepare_process();
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos || size > 4096)
        return 0;
    std::size_t newline = input.find('\n');
    std::string switches = input.substr(0, newline);
    std::string spec = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    run_until_exit([&] { run_one(switches, spec); });

    remove_temp_files();
    clear_temp_file_lists();
    reset_spec_interpreter();
    clear_switch_table(current_switches);
    for (char* text : run_state.linker_options)
        std::free(text);
    run_state.linker_options.truncate(0);
    obstack_release(&run_state.driver_obstack, nullptr);
    run_state.driver_obstack_ready = false;
    diagnostic_engine_finish(global_diagnostic_engine);
    return 0;
}
