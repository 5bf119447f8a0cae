// Self specs: specs whose arguments become more driver options.
#include "spec/self_specs.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/builtin_data.h"
#include "driver/driver_options.h"
#include "driver/run_state.h"
#include "driver/spec_engine.h"
#include "driver/switch_table.h"
#include "options/decoded_option.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

// Expands specs whose resulting arguments are fed back into the driver as if they were further
// options. apply_self_spec does the work: it expands the text, collects spec_state.child_args,
// decodes them and records each one as a switch or hands it to the option handlers. The configure
// defaults take the same path after a value has been filled into their template text. Everything
// meets in current_switches, so the order in which specs are applied matters, and the interpreter
// must be initialised first.
struct configure_default {
    const char* option_class;
    const char* value;
};

const configure_default configure_defaults[] = {
    {"abi", "lp64"},
    {"arch", "armv8-a"},
};

// These options bypass the handlers: apply_self_spec writes them straight into the switch table.
bool recorded_directly(std::uint64_t index)
{
    return index == OPT_fcompare_debug_second || index == OPT_fcompare_debug || index == OPT_fcompare_debug_ ||
           index == OPT_o;
}

}  // namespace

void apply_self_spec(const char* spec)
{
    // A command the text runs (after a newline) that fails, or %e, ends the run.
    if (expand_spec(spec, nullptr) != 0)
        fatal_error(UNKNOWN_LOCATION, "self spec %qs failed", spec);
    // Closes an argument still being built, so that it is in child_args before the list is read.
    end_pending_argument();
    // Makes suppressions permanent. This comes before the early return because a spec may suppress
    // switches without producing any argument.
    for (std::size_t i = 0; i < current_switches->count; ++i)
        if ((current_switches->entries[i].live_state & SW_SUPPRESSED) != 0)
            current_switches->entries[i].live_state |= SW_SUPPRESSED_FOR_GOOD;
    if (spec_state.child_args.is_empty())
        return;

    std::uint32_t count = spec_state.child_args.length();
    // Two extra slots: one in front, where a command line has the program name, and a null at the
    // end. Two arguments need four pointers, and the decoder is told a count of three.
    auto** elements = static_cast<const char**>(malloc_or_exit((count + 2) * sizeof(const char*)));
    elements[0] = "";
    std::memcpy(elements + 1, spec_state.child_args.data(), count * sizeof(const char*));
    elements[count + 1] = nullptr;
    decoded_option* decoded = nullptr;
    std::size_t decoded_count = 0;
    decode_cmdline_options(count + 1, elements, OPTF_DRIVER, &decoded, &decoded_count);

    const option_handler_set* handlers = driver_handler_set();
    // Starts at 1 to skip the entry for the placeholder in front.
    for (std::size_t i = 1; i < decoded_count; ++i) {
        const decoded_option* option = &decoded[i];
        // A self spec may yield options only; a word decoded as an input file ends the run, with a
        // message of its own for a lone dash.
        if (option->option_index == option_index_input_file) {
            if (std::strcmp(option->argument, "-") == 0)
                fatal_error(UNKNOWN_LOCATION, "spec-generated switch is just %<-%>");
            fatal_error(UNKNOWN_LOCATION, "switch %qs does not start with %<-%>", option->argument);
        }
        if (recorded_directly(option->option_index)) {
            // canonical[0] is the switch itself, so the remaining canonical_count - 1 entries are
            // passed as its arguments.
            record_switch(option->canonical[0], option->canonical_count - 1, option->canonical + 1, false, true);
            continue;
        }
        read_cmdline_option(driver_options, driver_options_set, option, 0, OPTF_DRIVER, handlers,
                            global_diagnostic_engine);
    }
    std::free(decoded);
    std::free(elements);
    // Done once after the loop, when no more switches will be added by this spec.
    terminate_switch_table(current_switches);
}

// Replaces each %(VALUE) in the template by the class's value: "-march=%(VALUE)" under class
// "arch" becomes "-march=armv8-a". A class with no default applies nothing.
void expand_configure_default(const char* option_class, const char* template_text)
{
    const char* value = nullptr;
    for (const configure_default& entry : configure_defaults)
        if (std::strcmp(entry.option_class, option_class) == 0)
            value = entry.value;
    if (value == nullptr)
        return;
    std::string text;
    const char* key = "%(VALUE)";
    for (const char* p = template_text; *p != '\0';) {
        // 8 is the length of the key, and the same count steps past it.
        if (std::strncmp(p, key, 8) == 0) {
            text += value;
            p += 8;
        } else {
            text += *p++;
        }
    }
    apply_self_spec(text.c_str());
}

void apply_configure_defaults()
{
    for (const configure_default_template& entry : configure_default_templates)
        expand_configure_default(entry.option_class, entry.text);
}

bool expand_spec_arguments(const char* spec, heap_vector<char*>* arguments)
{
    // Only a negative result counts as failure here, whereas apply_self_spec stops on any nonzero
    // one.
    if (expand_spec(spec, nullptr) < 0)
        return false;
    for (const char* argument : spec_state.child_args)
        arguments->push(strdup_or_exit(argument));
    return true;
}

void driver_get_configure_time_options(void (*callback)(const char* name, void* data), void* data)
{
    init_spec_interpreter();
    if (!option_obstack_ready())
        init_option_obstack();
    // The table is emptied before and after, so the callback sees only switches from the defaults.
    // Switches the caller had recorded earlier are lost.
    clear_switch_table(current_switches);
    for (const configure_default_template& entry : configure_default_templates)
        expand_configure_default(entry.option_class, entry.text);
    for (std::size_t i = 0; i < current_switches->count; ++i) {
        const char* name = current_switches->entries[i].name;
        if (name == nullptr)
            internal_error("switch without a name in %qs", "driver_get_configure_time_options");
        callback(name, data);
    }
    // Cleared only after the last callback, since the names passed out come from this table.
    clear_switch_table(current_switches);
}
