// The driver's option handler: each option's action and its recording as a
// switch, and the callbacks for unknown and wrong-language options.
#include "driver/driver_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/driver_option_actions.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"

namespace {

// Turns decoded options into run state and switch table entries. The option decoder reaches this
// code through the handler set: driver_handle_option looks up an action, runs it and records the
// switch unless the action reports it as handled, while two callbacks deal with unknown options
// and options of another language. The actions in turn use the save functions to queue arguments
// for the assembler, preprocessor and linker, and parse_offload_option to check offload names.
void save_decoded(const decoded_option* decoded, bool validated)
{
    record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, validated, true);
}

// Copies exactly length characters and adds the terminator, so callers may pass a piece from the
// middle of a longer text.
void append_to(owned_text_list& list, const char* text, std::size_t length)
{
    list.push(strndup_or_exit(text, length));
}

}  // namespace

void save_assembler_arg(const char* text, std::size_t length) { append_to(run_state.assembler_options, text, length); }
void save_preprocessor_arg(const char* text, std::size_t length)
{
    append_to(run_state.preprocessor_options, text, length);
}
void save_linker_arg(const char* text, std::size_t length) { append_to(run_state.linker_options, text, length); }

// Accepts just the empty name, which lets stray commas pass. Other names get an error plus a note
// listing "default" and "disable", with the closest one as a hint if there is one. Callers must
// test for those two words themselves before calling.
bool parse_offload_option(const char* name, std::size_t length)
{
    if (length == 0)
        return true;
    std::string target(name, length);
    error_at(UNKNOWN_LOCATION, "TOV is not configured to support %qs as %<-foffload=%> argument", target.c_str());
    heap_vector<const char*> candidates;
    candidates.push("default");
    candidates.push("disable");
    char* list = nullptr;
    const char* hint = candidates_list_and_hint(target.c_str(), &list, &candidates);
    if (hint != nullptr)
        inform(UNKNOWN_LOCATION, "valid %<-foffload=%> arguments are: %s; did you mean %qs?", list, hint);
    else
        inform(UNKNOWN_LOCATION, "valid %<-foffload=%> arguments are: %s", list);
    std::free(list);
    candidates.release();
    return false;
}

// Returns false once the option is recorded and true when it was not taken care of here.
bool keep_unknown_option(const decoded_option* decoded)
{
    const char* text = decoded->original_text;
    // An unknown "-Wno-" option is kept quietly as a switch, unless the decoder marked its
    // negative form as an error.
    if (std::strncmp(text, "-Wno-", 5) == 0 && (decoded->errors & ERR_NEGATIVE_FORM) == 0) {
        record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, false, true);
        return false;
    }
    if (decoded->option_index == option_index_unknown) {
        // The final false marks the switch as one the driver does not know, in contrast to the
        // true passed above.
        record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, false, false);
        return false;
    }
    return true;
}

void report_wrong_language_option(const decoded_option* decoded, std::uint32_t /*language_mask*/)
{
    const option_record& option = option_table[decoded->option_index];
    // Options barred from the driver are reported as unrecognized. Others belong to some language
    // and are recorded for the compiler proper.
    if ((option.attributes & OPTA_REJECT_DRIVER) != 0) {
        error_at(UNKNOWN_LOCATION, "unrecognized command-line option %qs", decoded->original_text);
        return;
    }
    save_decoded(decoded, false);
}

bool driver_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t /*language_mask*/, diagnostic_kind kind, location_t location,
                          const option_handler_set* /*handlers*/, diagnostic_engine* engine,
                          void (* /*target_override_hook*/)())
{
    // The actions work on global state, not on these parameters, so a call with other tables or
    // another engine would change the wrong data.
    if (values != driver_options || was_set != driver_options_set || kind != DIAG_UNSPECIFIED || location != 0 ||
        engine != global_diagnostic_engine)
        internal_error("unexpected arguments to %qs", "driver_handle_option");

    driver_option_action action = find_driver_option_action(decoded->option_index);
    // The action runs before recording. Options without one are recorded as not yet validated.
    option_outcome outcome = action != nullptr ? action(decoded) : option_outcome::record;
    if (outcome != option_outcome::handled)
        save_decoded(decoded, outcome == option_outcome::record_validated);
    return true;
}

// The set is static, so the returned pointer stays valid. The number 3 must match the handler
// entries that follow it.
const option_handler_set* driver_handler_set()
{
    static const option_handler_set handlers = {
        keep_unknown_option,
        report_wrong_language_option,
        nullptr,
        3,
        {{driver_handle_option, OPTF_DRIVER}, {common_handle_option, OPTF_COMMON}, {target_handle_option, OPTF_TARGET}},
    };
    return &handlers;
}
