// The state of the SARIF output between the first diagnostic and the log
// being written, and the operations its parts share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/json_value.h"
#include "diagnostics/location.h"
#include "containers/prime_hash_map.h"

struct diagnostic_engine;
struct diagnostic_item;
struct logical_location;
class annotated_location;

struct sarif_invocation_object : json_object {
    json_array* notifications = new json_array;  // becomes a member when written
    bool execution_successful = true;
};

struct sarif_result_object : json_object {
    json_array* related_locations = nullptr;  // a member once set
};

struct sarif_ice_notification_object : json_object {};

// File names compared by pointer, hashed by the pointer value shifted right by 3.
struct file_name_key_traits {
    static std::uint32_t hash(const char* key) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(key) >> 3); }
    static bool equal(const char* a, const char* b) { return a == b; }
    static const char* empty_key() { return nullptr; }
    static const char* deleted_key() { return reinterpret_cast<const char*>(1); }
    static bool is_empty(const char* key) { return key == nullptr; }
    static bool is_deleted(const char* key) { return key == deleted_key(); }
};

struct sarif_writer {
    explicit sarif_writer(diagnostic_engine* engine);

    diagnostic_engine* engine;
    sarif_invocation_object* invocation;
    json_array* results;
    sarif_result_object* current_group_result = nullptr;
    prime_hash_set<const char*, file_name_key_traits> file_names;
    bool seen_relative_path = false;
    prime_hash_set<const char*, string_key_traits> rule_ids;  // owned texts
    json_array* rules;
    prime_hash_set<int> cwe_ids;
    char* base_file_name = nullptr;
};

// The unit of the log's columns.
inline constexpr char SARIF_COLUMN_KIND[] = "utf16CodeUnits";

// The one writer while SARIF output is active.
extern sarif_writer* active_sarif_writer;

// The writer, which must exist.
sarif_writer& sarif_current_writer();
json_object* sarif_message_object(const char* text);
// A number as the text of an id.
json_string* sarif_id_text(int number);
// Notes a relative name, so the run gets its base directory.
json_object* sarif_artifact_location(sarif_writer& writer, const char* file);
// Writes the log to stream and deletes the writer.
void sarif_flush_to_file(FILE* stream);

void sarif_end_diagnostic(diagnostic_engine* engine, diagnostic_item* item, diagnostic_kind requested);

json_array* sarif_locations_for(sarif_writer& writer, const diagnostic_item* item);
json_object* sarif_location_for(sarif_writer& writer, const annotated_location* where, const logical_location* logical);
json_object* sarif_logical_location_object(const logical_location* logical);
json_object* sarif_physical_location_for(sarif_writer& writer, location_t location);
json_object* sarif_region_for(sarif_writer& writer, location_t location);
json_object* sarif_context_region_for(sarif_writer& writer, location_t location);
// The column (of SARIF_COLUMN_KIND) of the character at an expanded
// location whose column is above 0, and the column just past it.
int sarif_column(const sarif_writer& writer, expanded_location where);
int sarif_column_after(const sarif_writer& writer, expanded_location where);
// Null when the path has no events.
json_array* sarif_code_flows_for(sarif_writer& writer, const annotated_location* where);
// Null when the primary location names no file or a fix-it has no line.
json_array* sarif_fixes_for(sarif_writer& writer, const annotated_location* where);
