// The variables the driver exports for its child programs.
#include "spec/exported_variables.h"

#include <cstdlib>
#include <cstring>

#include "driver/env_manager.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/switch_table.h"
#include "spec/jobserver_client.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/obstack.h"

namespace {

obstack collect_obstack;
bool collect_obstack_ready = false;

obstack* collect_stack()
{
    if (!collect_obstack_ready) {
        obstack_init_sized(&collect_obstack, 0, 0, malloc_or_exit, std::free);
        collect_obstack_ready = true;
    }
    return &collect_obstack;
}

void append(obstack* stack, const char* text) { obstack_append(stack, text, std::strlen(text)); }

// Inner single quotes are written as '\'' so a shell and the option-list
// reader both get the text back.
void append_quoted_body(obstack* stack, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\'')
            append(stack, "'\\''");
        else
            obstack_append_byte(stack, *p);
    }
}

const char* finish_text(obstack* stack)
{
    obstack_append_byte(stack, '\0');
    return static_cast<const char*>(obstack_close_object(stack));
}

}  // namespace

void append_shell_quoted(obstack* stack, const char* text)
{
    obstack_append_byte(stack, '\'');
    append_quoted_body(stack, text);
    obstack_append_byte(stack, '\'');
}

char* escape_blanks(const char* text)
{
    std::size_t extra = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == ' ' || *p == '\t')
            ++extra;
    char* result = static_cast<char*>(malloc_or_exit(std::strlen(text) + extra + 1));
    char* out = result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\t')
            *out++ = '\\';
        *out++ = *p;
    }
    *out = '\0';
    return result;
}

void export_option_list()
{
    obstack* stack = collect_stack();
    append(stack, "COLLECT_TOV_OPTIONS=");
    const switch_table* table = current_switches;
    for (std::size_t i = 0; i < table->count; ++i) {
        const saved_switch& entry = table->entries[i];
        if (i != 0)
            obstack_append_byte(stack, ' ');
        if ((entry.live_state & (SW_SUPPRESSED | SW_KEEP_EXPORTED)) == SW_SUPPRESSED)
            continue;
        append(stack, "'-");
        append_quoted_body(stack, entry.name);
        obstack_append_byte(stack, '\'');
        if (entry.arguments == nullptr)
            continue;
        for (const char** argument = entry.arguments; *argument != nullptr; ++argument) {
            obstack_append_byte(stack, ' ');
            append_shell_quoted(stack, *argument);
        }
    }
    if (run_state.dump_dir != nullptr) {
        if (table->count != 0)
            obstack_append_byte(stack, ' ');
        append(stack, "'-dumpdir' ");
        append_shell_quoted(stack, run_state.dump_dir);
    }
    driver_env.xput(finish_text(stack));
}

void export_assembler_options()
{
    obstack* stack = collect_stack();
    append(stack, "COLLECT_AS_OPTIONS=");
    bool first = true;
    for (const char* option : run_state.assembler_options) {
        if (!first)
            obstack_append_byte(stack, ' ');
        append_shell_quoted(stack, option);
        first = false;
    }
    driver_env.xput(finish_text(stack));
}

void export_driver_path(const char* argv0)
{
    driver_env.xput(keep_for_run(concat_strings("COLLECT_TOV=", argv0, nullptr)));
}

void export_lto_helper_path()
{
    char* found = locate_file(&exec_search_path, "brennet", ACCESS_EXECUTE, false);
    if (found == nullptr)
        return;
    char* escaped = escape_blanks(found);
    std::free(found);
    named_spec* spec = find_named_spec("brennet", 7);
    if (spec != nullptr)
        set_static_spec(spec->text_variable, escaped, true);
    driver_env.xput(keep_for_run(concat_strings("COLLECT_BRENNET=", escaped, nullptr)));
}

void export_offload_targets()
{
    if (run_state.offload_targets != nullptr && run_state.offload_targets[0] != '\0')
        driver_env.xput(
            keep_for_run(concat_strings("OFFLOAD_TARGET_NAMES=", run_state.offload_targets.get(), nullptr)));
    run_state.offload_targets = nullptr;
}

void export_link_search_paths()
{
    driver_env.xput(keep_for_run(join_search_dirs(&exec_search_path, "COMPILER_PATH", true, false)));
    driver_env.xput(keep_for_run(join_search_dirs(&startfile_search_path, "LIBRARY_PATH", true, true)));
}

void check_inherited_jobserver()
{
    jobserver_client client;
    if (!client.active && !client.makeflags_without_jobserver.empty())
        driver_env.xput(keep_for_run(strdup_or_exit(client.makeflags_without_jobserver.c_str())));
}
