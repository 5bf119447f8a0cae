// Sequences of inserts, removals, lookups, clears and resizes on a hash set
// with a small tuning that grows and shrinks often, checked against a plain
// set: same members, consistent counters, complete iteration.
#include "fileutils/hash_set.h"

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

// Entries are small integers disguised as pointers; 0 is never stored.
void* entry_of(uint8_t byte) { return reinterpret_cast<void*>(static_cast<uintptr_t>(byte) + 1); }

// At most seven different results force long chains even in a large table.
size_t collide_often(const void* entry, size_t size) { return (reinterpret_cast<uintptr_t>(entry) % 7) % size; }

void check(bool condition)
{
    if (!condition)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    hash_set_tuning tuning;
    hash_set_tuning_reset(&tuning);
    if (data[0] & 1) {
        // These values keep the gaps that the table demands of a tuning; otherwise creation would
        // fail.
        tuning.shrink_below = 0.3f;
        tuning.shrink_to = 0.6f;
    }
    // In the first byte, bit 0 turns on shrinking, bit 1 picks the hasher, and the upper six bits
    // give a size hint from 0 to 63. No freer is passed, as the entries point to no memory.
    hash_set_hasher hasher = (data[0] & 2) ? collide_often : nullptr;
    hash_set* table = hash_set_create(data[0] >> 2, &tuning, hasher, nullptr, nullptr);
    check(table != nullptr);
    std::set<uintptr_t> model;
    // Each step takes two bytes, an operation and its operand; an odd byte at the end is ignored.
    for (size_t i = 1; i + 1 < size; i += 2) {
        void* entry = entry_of(data[i + 1]);
        uintptr_t key = reinterpret_cast<uintptr_t>(entry);
        switch (data[i] % 6) {
        case 0:
        case 1: {
            const void* matched = nullptr;
            int result = hash_set_insert_if_new(table, entry, &matched);
            check(result == (model.count(key) ? 0 : 1));
            // The match is filled in only when the insert finds an equal entry, so it isn't
            // compared after a new one.
            check(result == 1 || matched == entry);
            model.insert(key);
            break;
        }
        case 2:
            // Erasing from the model inside the check keeps both sets in step.
            check(hash_set_remove(table, entry) == (model.erase(key) ? entry : nullptr));
            break;
        case 3:
            check(hash_set_find(table, entry) == (model.count(key) ? entry : nullptr));
            break;
        case 4:
            check(hash_set_resize(table, data[i + 1]));
            break;
        default:
            // Clearing needs a zero operand as well, which leaves the table room to grow between
            // clears.
            if (data[i + 1] == 0) {
                hash_set_clear(table);
                model.clear();
            }
            break;
        }
        // Checking after every step ties a broken counter to the operation that caused it.
        check(hash_set_check(table));
        check(hash_set_size(table) == model.size());
    }
    size_t walked = 0;
    for (void* e = hash_set_first(table); e; e = hash_set_next(table, e)) {
        // Members of the model plus an equal count below show that the walk missed and repeated
        // nothing.
        check(model.count(reinterpret_cast<uintptr_t>(e)) == 1);
        walked++;
    }
    check(walked == model.size());
    check(hash_set_longest_chain(table) <= model.size());
    hash_set_destroy(table);
    return 0;
}
