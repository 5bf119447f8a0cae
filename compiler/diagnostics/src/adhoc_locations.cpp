// Ad-hoc locations: one location number standing for a location together
// with a source range, block data and a discriminator.

#include <cstdint>
#include <cstring>

#include "adhoc_table.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"
#include "support/ptr_table.h"

namespace {

// Folds a location, its source range, a data pointer and a discriminator into one location_t.
// Combining first tries to pack a short plain range into the low bits of the location; otherwise
// it finds or appends an entry in the set's array and returns the entry's index with
// ADHOC_LOCATION_BIT set. A pointer table over that array finds equal entries, so it has to be
// rebased when the array moves. The query functions undo both encodings.
constexpr size_t ADHOC_TABLE_SLOTS = 100;

// Every field reaches every bit: locations of neighbouring tokens differ in
// a few low bits, and a plain sum of them collides all the time.
uint32_t adhoc_entry_hash(const void* element)
{
    auto* entry = static_cast<const adhoc_location_entry*>(element);
    uint64_t h = (uint64_t(entry->locus) << 32 | entry->start) * 0x9e3779b97f4a7c15u;
    h ^= (uint64_t(entry->finish) << 32 | entry->discriminator) * 0xc2b2ae3d27d4eb4fu;
    h ^= uint64_t(reinterpret_cast<uintptr_t>(entry->data)) * 0x165667b19e3779f9u;
    // A multiplication carries only towards higher bits, so the high half is folded down before
    // the low 32 bits are returned.
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93u;
    h ^= h >> 32;
    return uint32_t(h);
}

int adhoc_entry_equal(const void* element, const void* key)
{
    auto* a = static_cast<const adhoc_location_entry*>(element);
    auto* b = static_cast<const adhoc_location_entry*>(key);
    return a->locus == b->locus && a->start == b->start && a->finish == b->finish && a->data == b->data &&
           a->discriminator == b->discriminator;
}

struct rebase_span {
    const char* old_base;
    char* new_base;
};

// Keeps the entry's byte offset and swaps the base under it, so the table follows an array that
// moved. The hash depends on the fields and not on the entry's address, so the slot stays right.
int adhoc_entry_rebase(void** slot, void* arg)
{
    auto* span = static_cast<rebase_span*>(arg);
    auto* old_entry = static_cast<const char*>(*slot);
    *slot = span->new_base + (old_entry - span->old_base);
    return 1;
}

int insert_entry_pointer(line_map_set* set, adhoc_location_entry* entry)
{
    void** slot = ptr_table_slot_hashed(set->adhoc_table, entry, adhoc_entry_hash(entry), PTR_TABLE_INSERT);
    if (!slot)
        return 0;
    *slot = entry;
    return 1;
}

// Masks the marker bit off to get the index; null for a null set or an index not yet in use. It
// does not test the bit itself.
const adhoc_location_entry* entry_of(const line_map_set* set, location_t loc)
{
    uint32_t index = loc & ~ADHOC_LOCATION_BIT;
    if (!set || index >= set->adhoc_used)
        return nullptr;
    return &set->adhoc_entries[index];
}

// Whether the range can be stored in the low bits of the location itself.
bool can_pack(const line_map_set* set, location_t loc, location_pair range)
{
    // The packed form holds only a start and a length, so the caret has to be the start and the
    // range may not run backwards.
    if (loc != range.start || range.start < FIRST_MAPPED_LOCATION || range.finish < range.start ||
        loc >= LINE_MAP_MAX_PACKED_RANGE_LOCATION)
        return false;
    const location_t lowest_macro =
        !set || set->macro_used == 0 ? ADHOC_LOCATION_BIT : set->macro_maps[set->macro_used - 1].map_start;
    return loc < lowest_macro && range.finish < lowest_macro;
}

// The lexer combines the locations of the newest map nearly every time.
const ordinary_line_map* map_of(const line_map_set* set, location_t loc)
{
    if (set && set->ordinary_used != 0) {
        // The lower bound is test enough: can_pack has already kept loc below the macro maps, and
        // no ordinary map follows the newest.
        const ordinary_line_map* newest = &set->ordinary_maps[set->ordinary_used - 1];
        if (newest->map_start <= loc)
            return newest;
    }
    return linemap_find_ordinary_map(set, loc);
}

// The entry equal to the probe, made if new. Kept out of line, so packing a
// range needs no saved registers.
[[gnu::noinline]] location_t adhoc_entry_location(line_map_set* set, const adhoc_location_entry& probe)
{
    void** slot = ptr_table_slot_hashed(set->adhoc_table, &probe, adhoc_entry_hash(&probe), PTR_TABLE_INSERT);
    if (!slot)
        report_out_of_memory(sizeof(void*));
    if (*slot) {
        auto* found = static_cast<adhoc_location_entry*>(*slot);
        return location_t(found - set->adhoc_entries) | ADHOC_LOCATION_BIT;
    }

    if (set->adhoc_used == set->adhoc_allocated) {
        const uint32_t size = set->adhoc_allocated == 0 ? 128 : 2 * set->adhoc_allocated;
        adhoc_location_entry* old = set->adhoc_entries;
        void* (*resize)(void*, size_t) = set->resize_hook ? set->resize_hook : realloc_or_exit;
        auto* grown = static_cast<adhoc_location_entry*>(resize(old, size * sizeof(adhoc_location_entry)));
        // The reserved slot is still empty, so the walk only sees live entries.
        *slot = nullptr;
        // The first allocation has no entries to rebase, and an array extended in place leaves the
        // pointers valid.
        if (size > 128 && grown != old) {
            rebase_span span = {reinterpret_cast<const char*>(old), reinterpret_cast<char*>(grown)};
            ptr_table_traverse(set->adhoc_table, adhoc_entry_rebase, &span);
        }
        set->adhoc_entries = grown;
        set->adhoc_allocated = size;
    }
    adhoc_location_entry* entry = &set->adhoc_entries[set->adhoc_used];
    *entry = probe;
    *slot = entry;
    set->adhoc_used++;
    // The index goes into the location, not the address, so numbers already given out survive
    // growth.
    return location_t(entry - set->adhoc_entries) | ADHOC_LOCATION_BIT;
}

}  // namespace

ptr_table* adhoc_table_create()
{
    return ptr_table_create(ADHOC_TABLE_SLOTS, adhoc_entry_hash, adhoc_entry_equal, nullptr);
}

void adhoc_table_destroy(ptr_table* table) { ptr_table_destroy(table); }

// One step suffices, because combining unwraps a locus before storing it. An ad-hoc number without
// an entry comes back unchanged.
location_t linemap_unwrap(const line_map_set* set, location_t loc)
{
    if (!location_is_adhoc(loc))
        return loc;
    const adhoc_location_entry* entry = entry_of(set, loc);
    return entry ? entry->locus : loc;
}

location_t linemap_combine_adhoc_location(line_map_set* set, location_t loc, location_pair range, void* data,
                                          uint32_t discriminator)
{
    if (location_is_adhoc(loc))
        loc = linemap_unwrap(set, loc);
    // Without data, location 0 stays 0, and its range and discriminator are dropped.
    if (loc == 0 && !data)
        return 0;

    const bool plain = !data && discriminator == 0;
    if (plain && can_pack(set, loc, range)) {
        const ordinary_line_map* map = map_of(set, loc);
        if (map) {
            const unsigned bits = map->packed_range_bits;
            // With 5 range bits, start 0x1000 and finish 0x1080 give 0x80 >> 5 = 4, which is below
            // 32, so the result is 0x1004. A length of 32 or more would spill out of the low bits
            // and is left to the table.
            const location_t length = (range.finish - range.start) >> bits;
            if (length < (location_t(1) << bits)) {
                set->packed_range_count++;
                return loc | length;
            }
        }
    }
    if (plain && loc == range.start && loc == range.finish)
        return loc;
    // Counts plain ranges that were not packed, repeats included, since it runs before the lookup.
    if (plain)
        set->adhoc_range_count++;

    return adhoc_entry_location(set, {loc, range.start, range.finish, data, discriminator});
}

// Expects an ad-hoc location: entry_of would read an ordinary one as an entry index.
// linemap_location_discriminator makes that test first.
location_t linemap_adhoc_locus(const line_map_set* set, location_t loc)
{
    const adhoc_location_entry* entry = entry_of(set, loc);
    return entry ? entry->locus : 0;
}

void* linemap_adhoc_block_data(const line_map_set* set, location_t loc)
{
    const adhoc_location_entry* entry = entry_of(set, loc);
    return entry ? entry->data : nullptr;
}

uint32_t linemap_adhoc_discriminator(const line_map_set* set, location_t loc)
{
    const adhoc_location_entry* entry = entry_of(set, loc);
    return entry ? entry->discriminator : 0;
}

uint32_t linemap_location_discriminator(const line_map_set* set, location_t loc)
{
    return location_is_adhoc(loc) ? linemap_adhoc_discriminator(set, loc) : 0;
}

location_pair linemap_location_range(const line_map_set* set, location_t loc)
{
    if (location_is_adhoc(loc)) {
        const adhoc_location_entry* entry = entry_of(set, loc);
        if (entry)
            return {entry->start, entry->finish};
        return {loc, loc};
    }
    if (loc >= FIRST_MAPPED_LOCATION && loc <= LINE_MAP_MAX_PACKED_RANGE_LOCATION &&
        loc < linemap_lowest_macro_location(set)) {
        const ordinary_line_map* map = linemap_find_ordinary_map(set, loc);
        if (map) {
            const unsigned bits = map->packed_range_bits;
            // 0x1004 with 5 range bits has length 4 and start 0x1000, so the finish is 0x1000 + (4
            // << 5) = 0x1080.
            const location_t length = loc & ((location_t(1) << bits) - 1);
            const location_t start = loc - length;
            return {start, start + (length << bits)};
        }
    }
    return {loc, loc};
}

bool linemap_is_pure_location(const line_map_set* set, location_t loc)
{
    if (location_is_adhoc(loc))
        return false;
    const ordinary_line_map* map = linemap_as_ordinary(linemap_find_map(set, loc));
    if (!map)
        return true;
    return (loc & ((location_t(1) << map->packed_range_bits) - 1)) == 0;
}

// Reduces both encodings to a bare position: the ad-hoc locus first, then the range bits cleared,
// so 0x1004 with 5 bits becomes 0x1000. Macro locations carry no range bits, and clearing their
// low bits would name another location.
location_t linemap_strip_range(const line_map_set* set, location_t loc)
{
    loc = linemap_unwrap(set, loc);
    if (loc < FIRST_MAPPED_LOCATION || linemap_is_macro_location(set, loc))
        return loc;
    const ordinary_line_map* map = linemap_find_ordinary_map(set, loc);
    if (!map)
        return loc;
    return loc & ~((location_t(1) << map->packed_range_bits) - 1);
}

// Makes the table anew from the array. Indices stay as they are, so existing ad-hoc locations keep
// their meaning.
void linemap_rebuild_adhoc_table(line_map_set* set)
{
    if (set->adhoc_table)
        adhoc_table_destroy(set->adhoc_table);
    set->adhoc_table = adhoc_table_create();
    for (uint32_t i = 0; i < set->adhoc_used; i++)
        if (!insert_entry_pointer(set, &set->adhoc_entries[i]))
            report_out_of_memory(sizeof(void*));
}
