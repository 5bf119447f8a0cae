// Finishing arguments of the command being built, and response files.
#include "spec/child_arguments.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"
#include "support/alloc_or_exit.h"
#include "support/argv.h"
#include "support/concat.h"
#include "support/obstack.h"
#include "support/temp_files.h"

namespace {

int kept_response_file_count = 0;

char* response_file_name()
{
    if (run_state.save_temps_mode == SAVE_TEMPS_NONE)
        return make_temporary_file("");
    const char* base = "a";
    bool base_is_dump_dir = false;
    if (run_state.dump_base != nullptr && *run_state.dump_base != '\0') {
        base = run_state.dump_base;
    } else if (run_state.dump_dir != nullptr && *run_state.dump_dir != '\0') {
        base = run_state.dump_dir;
        base_is_dump_dir = true;
    }
    char* extension = asprintf_or_exit(".args.%d", kept_response_file_count++);
    const char* used = extension;
    if (base_is_dump_dir && run_state.dump_dir_dash_added)
        ++used;
    char* name = concat_strings(base, used, nullptr);
    std::free(extension);
    return name;
}

}  // namespace

void reset_response_file_counter() { kept_response_file_count = 0; }

void push_argument(const char* text, bool remove_always, bool remove_on_failure)
{
    if (spec_state.in_response_group)
        spec_state.response_args.push(text);
    else
        spec_state.child_args.push(text);
    if (!remove_always && !remove_on_failure)
        return;
    const char* file = text;
    if (text[0] == '-') {
        const char* equals = std::strrchr(text, '=');
        if (equals != nullptr)
            file = equals + 1;
    }
    register_temp_file(file, remove_always, remove_on_failure);
}

void finish_argument()
{
    obstack* stack = &run_state.driver_obstack;
    obstack_append_byte(stack, '\0');
    const char* text = static_cast<const char*>(obstack_close_object(stack));
    if (spec_state.arg_is_library) {
        char* found = locate_file(&startfile_search_path, text, ACCESS_READ, true);
        if (found != nullptr)
            text = found;
    }
    if (spec_state.arg_is_linker_script) {
        char* found = locate_file(&startfile_search_path, text, ACCESS_READ, true);
        if (found == nullptr) {
            error_at(UNKNOWN_LOCATION, "unable to locate default linker script %qs in the library search paths", text);
            spec_state.arg_pending = false;
            return;
        }
        push_argument("--script", false, false);
        text = found;
    }
    push_argument(text, spec_state.delete_mode != 0, spec_state.arg_is_output);
    if (spec_state.arg_is_output && run_state.compiler_outputs != nullptr)
        run_state.compiler_outputs[spec_state.input_index] = text;
    spec_state.arg_pending = false;
}

void open_response_group()
{
    if (spec_state.in_response_group)
        fatal_error(UNKNOWN_LOCATION, "cannot open nested response file");
    spec_state.in_response_group = true;
}

void close_response_file()
{
    if (!spec_state.in_response_group)
        fatal_error(UNKNOWN_LOCATION, "cannot close nonexistent response file");
    spec_state.in_response_group = false;
    if (spec_state.response_args.is_empty())
        return;
    std::uint32_t count = spec_state.response_args.length();
    auto** list = static_cast<const char**>(malloc_or_exit((count + 1) * sizeof(const char*)));
    std::memcpy(list, spec_state.response_args.data(), count * sizeof(const char*));
    list[count] = nullptr;
    spec_state.response_args.truncate(0);

    char* name = response_file_name();
    bool temporary = run_state.save_temps_mode == SAVE_TEMPS_NONE;
    if (temporary)
        register_temp_file(name, true, true);
    std::FILE* stream = std::fopen(name, "w");
    if (stream == nullptr)
        fatal_error(UNKNOWN_LOCATION, "could not open temporary response file %s", name);
    if (write_argv_quoted(list, stream) != 0)
        fatal_error(UNKNOWN_LOCATION, "could not write to temporary response file %s", name);
    if (std::fclose(stream) != 0)
        fatal_error(UNKNOWN_LOCATION, "could not close temporary response file %s", name);
    std::free(list);

    push_argument(keep_for_run(concat_strings("@", name, nullptr)), false, false);
    register_temp_file(name, temporary, temporary);
    std::free(name);
}
