// The table of string literals concatenated from several tokens.

#include "containers/block_pool.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/substring_locations.h"

#include <cstring>

namespace {

// Remembers, for a string literal built from several tokens, where those tokens are. A record is
// filed under a key made from its first token's location, and lookups reduce their location the
// same way. The table owns the records and their location arrays, and frees them on replacement or
// destruction.
constexpr size_t INITIAL_ENTRIES = 64;

// The key a literal is filed under; below 2 when it cannot be filed.
location_t table_key(location_t loc)
{
    const line_map_set* set = global_line_maps;
    if (!set)
        return UNKNOWN_LOCATION;
    return linemap_unwrap(set, string_concat_key(loc));
}

// The array goes first, because its address is held in the record.
void release_record(string_concat_record* record)
{
    tovgc_release(record->locations);
    tovgc_release(record);
}

}  // namespace

string_concat_table::string_concat_table() : records(INITIAL_ENTRIES, true) {}

string_concat_table::~string_concat_table()
{
    records.for_each([](location_t, string_concat_record* record) { release_record(record); });
}

// Going to the start of the spelled token gives different carets within one token the same key.
location_t string_concat_key(location_t loc)
{
    const line_map_set* set = global_line_maps;
    if (!set)
        return loc;
    const location_t spelling = linemap_resolve_location(set, loc, RESOLVE_TO_SPELLING, nullptr);
    return linemap_location_range(set, spelling).start;
}

void record_string_concatenation(string_concat_table* table, int count, const location_t* locations)
{
    if (count < 2 || !locations)
        internal_check_failed(__FILE__, __LINE__, "record_string_concatenation");
    const location_t key = table_key(locations[0]);
    // Keys 0 and 1 are the table's empty and deleted markers.
    if (key < FIRST_MAPPED_LOCATION)
        return;
    auto* record =
        static_cast<string_concat_record*>(tovgc_internal_alloc(sizeof(string_concat_record), nullptr, 0, 1));
    record->count = count;
    record->locations =
        static_cast<location_t*>(tovgc_internal_alloc(size_t(count) * sizeof(location_t), nullptr, 0, 1));
    // The locations are copied, so the caller's array need not outlive the call.
    std::memcpy(record->locations, locations, size_t(count) * sizeof(location_t));
    string_concat_record*& slot = table->records.get_or_insert(key);
    // Recording the same first token again replaces the earlier entry, whose memory would
    // otherwise be lost.
    if (slot)
        release_record(slot);
    slot = record;
}

// On success the array still belongs to the table and must not be freed by the caller. On a miss
// both outputs are left untouched, which get_substring_ranges_for_loc relies on for its defaults.
bool get_string_concatenation(string_concat_table* table, location_t loc, int* count, location_t** locations)
{
    if (!count || !locations)
        internal_check_failed(__FILE__, __LINE__, "get_string_concatenation");
    const location_t key = table_key(loc);
    if (key < FIRST_MAPPED_LOCATION)
        return false;
    string_concat_record** record = table->records.get(key);
    if (!record)
        return false;
    *count = (*record)->count;
    *locations = (*record)->locations;
    return true;
}
