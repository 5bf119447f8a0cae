// One reported diagnostic in the SARIF log: a result, a related location of
// the current group's result, or a notification of an internal error.
#include <cstdlib>

#include "diagnostics/annotated_location.h"
#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/pretty_printer.h"
#include "kind_name.h"
#include "sarif_writer.h"
#include "support/alloc_or_exit.h"

namespace {

// The message object of the printer's text, which is then cleared.
json_object* take_message(diagnostic_engine* engine)
{
    // The message must be built before the buffer is cleared. As the text is gone afterwards, this
    // can be called only once for each diagnostic.
    json_object* message = sarif_message_object(pp_buffered_text(engine->printer));
    pp_clear_buffer(engine->printer);
    return message;
}

const char* sarif_level(diagnostic_kind kind)
{
    switch (kind) {
    case DIAG_FATAL:  // a failure, read as a warning without its level
    case DIAG_ERROR:
        return "error";
    case DIAG_WARNING:
        return "warning";
    case DIAG_ANACHRONISM:
    case DIAG_NOTE:
        return "note";
    // Other kinds have no level, and sarif_result_for then leaves the member out.
    default:
        return nullptr;
    }
}

// The rule id of an option; the first time one is seen it gets a rule
// descriptor in the run.
void note_rule(sarif_writer& writer, int option_index, char* id)
{
    // Takes over the id, which must come from malloc: a known id is freed here, a new one is kept
    // by the set. The caller must not use the id after the call.
    if (writer.rule_ids.contains(id)) {
        std::free(id);
        return;
    }
    writer.rule_ids.add(id);
    json_object* descriptor = new json_object;
    descriptor->set_string("id", id);
    diagnostic_engine* engine = writer.engine;
    if (engine->option_url_hook)
        if (char* url = engine->option_url_hook(engine, option_index)) {
            descriptor->set_string("helpUri", url);
            std::free(url);
        }
    writer.rules->append(descriptor);
}

void set_rule_id(sarif_writer& writer, sarif_result_object* result, const diagnostic_item* item,
                 diagnostic_kind requested)
{
    diagnostic_engine* engine = writer.engine;
    char* option = engine->option_name_hook
                       ? engine->option_name_hook(engine, item->option_index, requested, item->kind)
                       : nullptr;
    // A diagnostic without an option is named by its requested kind. Such an id gets no descriptor
    // in the run's rules.
    if (!option) {
        result->set("ruleId", json_kind_name(requested, "sarif_result_for"));
        return;
    }
    // The id is written to the result first, because note_rule may free it.
    result->set_string("ruleId", option);
    note_rule(writer, item->option_index, option);
}

json_array* cwe_taxa(sarif_writer& writer, int cwe)
{
    // The caller filters out 0, so only a negative number fails here.
    if (cwe <= 0)
        internal_check_failed(__FILE__, __LINE__, "sarif_result_for");
    // 0 and 1 mark the set's empty and deleted slots.
    if (cwe > 1)
        writer.cwe_ids.add(cwe);
    json_object* reference = new json_object;
    // For number 476 the taxa are one reference with the id "476" and a component named "cwe".
    // Number 1 gets its reference too, though it is not collected in the set.
    reference->set("id", sarif_id_text(cwe));
    json_object* component = new json_object;
    component->set_string("name", "cwe");
    reference->set("toolComponent", component);
    json_array* taxa = new json_array;
    taxa->append(reference);
    return taxa;
}

// Builds the full result of the first diagnostic in a group. The level follows the item's final
// kind, while the requested kind is used only for the rule id.
sarif_result_object* sarif_result_for(sarif_writer& writer, const diagnostic_item* item, diagnostic_kind requested)
{
    sarif_result_object* result = new sarif_result_object;
    set_rule_id(writer, result, item, requested);
    if (item->metadata && item->metadata->cwe != 0)
        result->set("taxa", cwe_taxa(writer, item->metadata->cwe));
    if (const char* level = sarif_level(item->kind))
        result->set_string("level", level);
    result->set("message", take_message(writer.engine));
    result->set("locations", sarif_locations_for(writer, item));
    // Paths and fix-its may be present yet give null, for instance a path without events; the
    // member is then left out.
    if (item->location->path)
        if (json_array* flows = sarif_code_flows_for(writer, item->location))
            result->set("codeFlows", flows);
    if (item->location->fixit_count() > 0)
        if (json_array* fixes = sarif_fixes_for(writer, item->location))
            result->set("fixes", fixes);
    return result;
}

// Adds a later diagnostic of a group to the group's result. It keeps only its place and message:
// no level, rule, path or fixes are written.
void add_related_location(sarif_writer& writer, sarif_result_object* result, const diagnostic_item* item)
{
    json_object* location = sarif_location_for(writer, item->location, nullptr);
    location->set("message", take_message(writer.engine));
    // The array is attached to the result when the first related location arrives, and the pointer
    // is kept so that later ones extend the same array.
    if (!result->related_locations) {
        result->related_locations = new json_array;
        result->set("relatedLocations", result->related_locations);
    }
    // Related locations must differ, also two equal notes.
    location->set_integer("id", result->related_locations->length());
    // The length was read before this append, so the ids run 0, 1, 2 and so on.
    result->related_locations->append(location);
}

// An internal error does not become a result: it marks the run as unsuccessful and goes to the
// invocation's notifications.
void add_internal_error_notification(sarif_writer& writer, const diagnostic_item* item)
{
    sarif_invocation_object* invocation = writer.invocation;
    invocation->execution_successful = false;
    sarif_ice_notification_object* notification = new sarif_ice_notification_object;
    notification->set("locations", sarif_locations_for(writer, item));
    notification->set("message", take_message(writer.engine));
    notification->set_string("level", "error");
    invocation->notifications->append(notification);
}

}  // namespace

json_array* sarif_locations_for(sarif_writer& writer, const diagnostic_item* item)
{
    const client_data_provider* provider = engine_client_data_provider(writer.engine);
    json_array* locations = new json_array;
    // The array has exactly one location. The logical location comes from the client data
    // provider, if the engine has one.
    locations->append(
        sarif_location_for(writer, item->location, provider ? provider->current_logical_location() : nullptr));
    return locations;
}

// Files a finished diagnostic in one of three places, while its text is still in the engine's
// printer.
void sarif_end_diagnostic(diagnostic_engine*, diagnostic_item* item, diagnostic_kind requested)
{
    sarif_writer& writer = sarif_current_writer();
    // Internal errors are tested before the group, so one raised inside a group is still reported
    // as a notification and leaves the group's result as it was.
    if (item->kind == DIAG_ICE || item->kind == DIAG_ICE_NOBT) {
        add_internal_error_notification(writer, item);
        return;
    }
    if (writer.current_group_result) {
        add_related_location(writer, writer.current_group_result, item);
        return;
    }
    sarif_result_object* result = sarif_result_for(writer, item, requested);
    writer.results->append(result);
    // Later diagnostics are attached to this result as long as the pointer is set. It is not
    // cleared here, so ending a group has to reset it.
    writer.current_group_result = result;
}
