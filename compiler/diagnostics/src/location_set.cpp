// A prime-sized hash set of locations; 0 marks an empty slot and 1 a
// deleted one, the two locations never stored.

#include "location_set.h"

#include "containers/prime_hash_table.h"

namespace {

// Tells the hash table how to treat a location as its own key, and wraps the table in a set of
// which callers hold only a pointer. Slots are marked with the values 0 and 1, so
// location_set_insert keeps reserved locations out before it touches the table. The creator owns
// the set until it passes it to location_set_destroy.
struct location_traits {
    using value_type = location_t;
    using compare_type = location_t;
    static uint32_t hash(const location_t& loc) { return loc; }
    static bool equal(const location_t& a, const location_t& b) { return a == b; }
    static bool is_empty(const location_t& loc) { return loc == 0; }
    static bool is_deleted(const location_t& loc) { return loc == 1; }
    static void mark_empty(location_t& loc) { loc = 0; }
    static void mark_deleted(location_t& loc) { loc = 1; }
};

constexpr size_t FIRST_SIZE = 13;

}  // namespace

struct location_set {
    prime_hash_table<location_traits> table{FIRST_SIZE};
};

location_set* location_set_create() { return new location_set; }

void location_set_destroy(location_set* set) { delete set; }

bool location_set_insert(location_set* set, location_t loc)
{
    // A reserved location would read as an empty or deleted slot; it is reported as present, so
    // callers treat it as seen.
    if (loc < FIRST_MAPPED_LOCATION)
        return true;
    // Yields either the slot that holds loc or a free one to fill; the comparison tells which.
    location_t* slot = set->table.find_slot_with_hash(loc, location_traits::hash(loc), PRIME_HASH_INSERT);
    if (*slot == loc)
        return true;
    *slot = loc;
    return false;
}
