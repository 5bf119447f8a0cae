/*
 * Stores caller pointers in an array of buckets, where the first entry sits in the bucket itself
 * and further ones hang from it as allocated nodes. Lookup, insertion and removal share find_slot,
 * which also reports the bucket. Insertion grows the table before adding and removal may shrink
 * it; both do so by moving the entries to a fresh array. Emptied nodes wait on a free list for
 * reuse. A null data pointer marks an empty bucket, so null can't be an entry.
 */
#include "fileutils/hash_set.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const hash_set_tuning hash_set_default_tuning = {0.0f, 1.0f, 0.8f, 1.414f, false};

namespace {

// Checks that the thresholds lie at least a margin apart, so that growing and shrinking don't
// meet. On failure the table is switched to the default tuning, which lets callers that ignore the
// result carry on with usable values.
bool tuning_valid(hash_set* table)
{
    const hash_set_tuning* t = table->tuning;
    if (t == &hash_set_default_tuning)
        return true;
    const float epsilon = 0.1f;
    if (epsilon < t->grow_above && t->grow_above < 1.0f - epsilon && 1.0f + epsilon < t->grow_by &&
        0.0f <= t->shrink_below && t->shrink_below + epsilon < t->shrink_to && t->shrink_to <= 1.0f &&
        t->shrink_below + epsilon < t->grow_above)
        return true;
    table->tuning = &hash_set_default_tuning;
    return false;
}

// Expects an odd candidate and tries odd divisors. The square is carried along without multiplying
// afresh: from 3 and 9, adding 4 * 4 gives 25 for 5. The loop also ends when the square equals the
// candidate, and the last division then catches cases such as 25.
bool is_prime(size_t candidate)
{
    size_t divisor = 3;
    size_t square = divisor * divisor;
    while (square < candidate && candidate % divisor != 0) {
        divisor++;
        square += 4 * divisor;
        divisor++;
    }
    return candidate % divisor != 0;
}

size_t next_prime(size_t candidate)
{
    // The floor keeps small numbers from is_prime, which would divide 3 by itself and call it
    // composite. The smallest result is 11.
    if (candidate < 10)
        candidate = 10;
    // Setting the low bit makes the candidate odd, so steps of 2 skip the even numbers.
    candidate |= 1;
    while (candidate != SIZE_MAX && !is_prime(candidate))
        candidate += 2;
    return candidate;
}

hash_bucket* bucket_of(const hash_set* table, const void* entry)
{
    size_t index = table->hasher(entry, table->bucket_count);
    // A hasher must return an index below the bucket count it is given; anything else would point
    // outside the array.
    if (index >= table->bucket_count)
        abort();
    return table->buckets + index;
}

// Looks for an entry that is the key itself or that the comparator calls equal. The bucket is
// reported even without a match, because insertion puts the new entry there. With unlink the entry
// leaves its chain, but the counters are left to the caller.
void* find_slot(hash_set* table, const void* key, hash_bucket** bucket_out, bool unlink)
{
    hash_bucket* bucket = bucket_of(table, key);
    *bucket_out = bucket;
    if (!bucket->data)
        return nullptr;
    if (bucket->data == key || table->comparator(key, bucket->data)) {
        void* found = bucket->data;
        if (unlink) {
            // The head lives in the array and can't be unlinked, so the second entry is copied
            // into it and that entry's node is released. A chain thus never hangs from an empty
            // bucket.
            if (bucket->next) {
                hash_bucket* node = bucket->next;
                *bucket = *node;
                node->data = nullptr;
                node->next = table->free_nodes;
                table->free_nodes = node;
            } else {
                bucket->data = nullptr;
            }
        }
        return found;
    }
    // The cursor stays one node behind, since unlinking has to change the predecessor's next
    // pointer.
    for (hash_bucket* cursor = bucket; cursor->next; cursor = cursor->next) {
        hash_bucket* node = cursor->next;
        if (node->data == key || table->comparator(key, node->data)) {
            void* found = node->data;
            if (unlink) {
                cursor->next = node->next;
                node->data = nullptr;
                node->next = table->free_nodes;
                table->free_nodes = node;
            }
            return found;
        }
    }
    return nullptr;
}

// A reused node still holds an old next pointer, so callers must set both fields. Null means that
// the free list was empty and malloc failed.
hash_bucket* take_node(hash_set* table)
{
    if (table->free_nodes) {
        hash_bucket* node = table->free_nodes;
        table->free_nodes = node->next;
        return node;
    }
    return static_cast<hash_bucket*>(malloc(sizeof(hash_bucket)));
}

// Moves entries from src to dst, using dst's hasher and bucket count. Chained nodes are relinked
// and need no memory; only a bucket's head may need a node, when its target is occupied. With safe
// set, heads stay where they are, so the pass can't fail. Entry counts aren't touched.
bool move_all(hash_set* dst, hash_set* src, bool safe)
{
    for (hash_bucket* bucket = src->buckets; bucket < src->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        hash_bucket* cursor = bucket->next;
        while (cursor) {
            // Saved first, because relinking the node overwrites its next pointer.
            hash_bucket* following = cursor->next;
            hash_bucket* target = bucket_of(dst, cursor->data);
            if (target->data) {
                cursor->next = target->next;
                target->next = cursor;
            } else {
                // An empty target takes the entry into the array, which frees the node for a later
                // head.
                target->data = cursor->data;
                dst->buckets_used++;
                cursor->data = nullptr;
                cursor->next = dst->free_nodes;
                dst->free_nodes = cursor;
            }
            cursor = following;
        }
        // The nodes belong to dst now, so src must not reach them again if the move stops early.
        bucket->next = nullptr;
        if (safe)
            continue;
        void* data = bucket->data;
        hash_bucket* target = bucket_of(dst, data);
        if (target->data) {
            // If no node can be had, this head and the buckets after it are still in src, and the
            // caller has to reunite the two halves.
            hash_bucket* node = take_node(dst);
            if (!node)
                return false;
            node->data = data;
            node->next = target->next;
            target->next = node;
        } else {
            target->data = data;
            dst->buckets_used++;
        }
        bucket->data = nullptr;
        src->buckets_used--;
    }
    return true;
}

// The hint for a resize by factor, or false on overflow.
bool scaled_hint(const hash_set* table, float factor, size_t* hint)
{
    float value = table->bucket_count * factor;
    // Bucket counts are computed from a hint in entries by dividing by grow_above, so that factor
    // is applied here to cancel it. With 11 buckets, a grow_by of 1.414 and a grow_above of 0.8
    // the hint is 12, which leads back to 15 and then to the prime 17.
    if (!table->tuning->size_is_buckets)
        value *= table->tuning->grow_above;
    // The limit is 2^64; converting a float that large to size_t would be undefined.
    if (value >= 18446744073709551616.0f) {
        errno = ENOMEM;
        return false;
    }
    *hint = static_cast<size_t>(value);
    return true;
}

}  // namespace

// Turns a hint into a prime number of buckets. Unless the tuning counts in buckets, the hint is a
// number of entries: 100 with a grow_above of 0.8 gives 125, then the prime 127. Zero reports
// overflow with ENOMEM and can't be a real count, as those start at 11.
size_t hash_set_bucket_count_for(size_t size_hint, const hash_set_tuning* tuning)
{
    size_t candidate = size_hint;
    if (!tuning->size_is_buckets) {
        float quotient = static_cast<float>(size_hint) / tuning->grow_above;
        if (quotient >= 18446744073709551616.0f) {
            errno = ENOMEM;
            return 0;
        }
        candidate = static_cast<size_t>(quotient);
    }
    candidate = next_prime(candidate);
    if (candidate >= (static_cast<size_t>(1) << 60)) {
        errno = ENOMEM;
        return 0;
    }
    return candidate;
}

void hash_set_tuning_reset(hash_set_tuning* tuning) { *tuning = hash_set_default_tuning; }

hash_set* hash_set_create(size_t size_hint, const hash_set_tuning* tuning, hash_set_hasher hasher,
                          hash_set_comparator comparator, hash_set_freer data_freer)
{
    hash_set* table = static_cast<hash_set*>(malloc(sizeof(hash_set)));
    if (!table)
        return nullptr;
    // The pointer is kept, not a copy, so a caller's tuning must outlive the table.
    table->tuning = tuning ? tuning : &hash_set_default_tuning;
    if (!tuning_valid(table)) {
        free(table);
        errno = EINVAL;
        return nullptr;
    }
    table->bucket_count = hash_set_bucket_count_for(size_hint, table->tuning);
    if (table->bucket_count == 0) {
        free(table);
        return nullptr;
    }
    // Zeroed memory makes each bucket empty with no chain.
    table->buckets = static_cast<hash_bucket*>(calloc(table->bucket_count, sizeof(hash_bucket)));
    if (!table->buckets) {
        free(table);
        return nullptr;
    }
    table->bucket_limit = table->buckets + table->bucket_count;
    table->buckets_used = 0;
    table->entry_count = 0;
    // Without functions of its own the set compares by address, so equal contents at two addresses
    // are two entries.
    table->hasher = hasher ? hasher : hash_set_ptr_hasher;
    table->comparator = comparator ? comparator : hash_set_ptr_equal;
    table->data_freer = data_freer;
    table->free_nodes = nullptr;
    return table;
}

// Empties the set but keeps the bucket array, and moves the chained nodes to the free list, so
// refilling needs fewer allocations. The freer, if there is one, gets each entry once.
void hash_set_clear(hash_set* table)
{
    for (hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        hash_bucket* cursor = bucket->next;
        while (cursor) {
            hash_bucket* following = cursor->next;
            if (table->data_freer)
                table->data_freer(cursor->data);
            cursor->data = nullptr;
            cursor->next = table->free_nodes;
            table->free_nodes = cursor;
            cursor = following;
        }
        if (table->data_freer)
            table->data_freer(bucket->data);
        bucket->data = nullptr;
        bucket->next = nullptr;
    }
    table->buckets_used = 0;
    table->entry_count = 0;
}

void hash_set_destroy(hash_set* table)
{
    // Cleanup often runs after a failure, and the freer could overwrite the errno that describes
    // it.
    int saved = errno;
    // Entries are released in a pass of their own, while the chains that lead to them are still
    // whole.
    if (table->data_freer && table->entry_count > 0)
        for (hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++)
            if (bucket->data)
                for (hash_bucket* cursor = bucket; cursor; cursor = cursor->next)
                    table->data_freer(cursor->data);
    for (hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        hash_bucket* cursor = bucket->next;
        while (cursor) {
            hash_bucket* following = cursor->next;
            free(cursor);
            cursor = following;
        }
    }
    // Nodes on the free list hang from no bucket, so the loop above doesn't reach them.
    while (table->free_nodes) {
        hash_bucket* following = table->free_nodes->next;
        free(table->free_nodes);
        table->free_nodes = following;
    }
    free(table->buckets);
    free(table);
    errno = saved;
}

void* hash_set_find(const hash_set* table, const void* key)
{
    hash_bucket* bucket;
    // Dropping const is harmless here because find_slot changes the table only when asked to
    // unlink.
    return find_slot(const_cast<hash_set*>(table), key, &bucket, false);
}

size_t hash_set_bucket_count(const hash_set* table) { return table->bucket_count; }
size_t hash_set_buckets_used(const hash_set* table) { return table->buckets_used; }
size_t hash_set_size(const hash_set* table) { return table->entry_count; }

size_t hash_set_longest_chain(const hash_set* table)
{
    size_t longest = 0;
    for (const hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        size_t length = 0;
        for (const hash_bucket* cursor = bucket; cursor; cursor = cursor->next)
            length++;
        if (length > longest)
            longest = length;
    }
    return longest;
}

// Recounts used buckets and entries by walking the chains and compares them with the stored
// counters.
bool hash_set_check(const hash_set* table)
{
    size_t used = 0, entries = 0;
    for (const hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        used++;
        for (const hash_bucket* cursor = bucket; cursor; cursor = cursor->next)
            entries++;
    }
    return used == table->buckets_used && entries == table->entry_count;
}

void hash_set_print_stats(const hash_set* table, FILE* stream)
{
    fprintf(stream, "# entries:         %lu\n", static_cast<unsigned long>(table->entry_count));
    fprintf(stream, "# buckets:         %lu\n", static_cast<unsigned long>(table->bucket_count));
    fprintf(stream, "# buckets used:    %lu (%.2f%%)\n", static_cast<unsigned long>(table->buckets_used),
            100.0 * table->buckets_used / table->bucket_count);
    fprintf(stream, "max bucket length: %lu\n", static_cast<unsigned long>(hash_set_longest_chain(table)));
}

void* hash_set_first(const hash_set* table)
{
    if (table->entry_count == 0)
        return nullptr;
    for (const hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++)
        if (bucket->data)
            return bucket->data;
    // Reached only if the entry count is above zero while no bucket holds data.
    abort();
}

// Keeps no iterator state: the given entry is hashed again to find its place, so it must still be
// in the table. It is matched by address, so pass the stored pointer and not an equal key. A
// resize between calls changes the order of the walk.
void* hash_set_next(const hash_set* table, const void* entry)
{
    const hash_bucket* bucket = bucket_of(table, entry);
    for (const hash_bucket* cursor = bucket; cursor; cursor = cursor->next)
        if (cursor->data == entry && cursor->next)
            return cursor->next->data;
    while (++bucket < table->bucket_limit)
        if (bucket->data)
            return bucket->data;
    return nullptr;
}

size_t hash_set_collect(const hash_set* table, void** array, size_t capacity)
{
    size_t count = 0;
    for (const hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        for (const hash_bucket* cursor = bucket; cursor; cursor = cursor->next) {
            // A full array ends the copy early, so a result equal to capacity may leave entries
            // out.
            if (count >= capacity)
                return count;
            array[count++] = cursor->data;
        }
    }
    return count;
}

size_t hash_set_for_each(const hash_set* table, bool (*function)(void* entry, void* user), void* user)
{
    size_t count = 0;
    for (const hash_bucket* bucket = table->buckets; bucket < table->bucket_limit; bucket++) {
        if (!bucket->data)
            continue;
        for (const hash_bucket* cursor = bucket; cursor; cursor = cursor->next) {
            // The entry that stops the walk isn't counted.
            if (!function(cursor->data, user))
                return count;
            count++;
        }
    }
    return count;
}

// Builds a second array and moves every entry over, or restores the old state if memory runs out.
// A hint that leads to the present bucket count succeeds at once.
bool hash_set_resize(hash_set* table, size_t size_hint)
{
    size_t count = hash_set_bucket_count_for(size_hint, table->tuning);
    if (count == 0)
        return false;
    if (count == table->bucket_count)
        return true;
    // The copy brings along the tuning, the functions and the free list. Both tables then name the
    // same free nodes, so the list must be copied back on either way out.
    hash_set fresh = *table;
    fresh.buckets = static_cast<hash_bucket*>(calloc(count, sizeof(hash_bucket)));
    if (!fresh.buckets)
        return false;
    fresh.bucket_count = count;
    fresh.bucket_limit = fresh.buckets + count;
    fresh.buckets_used = 0;
    fresh.entry_count = 0;
    if (move_all(&fresh, table, false)) {
        free(table->buckets);
        table->buckets = fresh.buckets;
        table->bucket_limit = fresh.bucket_limit;
        table->bucket_count = fresh.bucket_count;
        // The entry count is left alone, since moving neither adds nor drops entries.
        table->buckets_used = fresh.buckets_used;
        table->free_nodes = fresh.free_nodes;
        return true;
    }
    int saved = errno;
    table->free_nodes = fresh.free_nodes;
    // Chained nodes go back first, which needs no memory and can release nodes; the heads then
    // draw on those. If that still fails, the entries would stay split over two arrays, so the
    // program stops.
    if (!move_all(table, &fresh, true) || !move_all(table, &fresh, false))
        abort();
    free(fresh.buckets);
    errno = saved;
    return false;
}

// Returns 1 when the entry was added, 0 when an equal one exists, which is then stored in matched
// if given, and -1 when memory ran out. The table takes the pointer itself, so the entry must stay
// valid while it is a member.
int hash_set_insert_if_new(hash_set* table, const void* entry, const void** matched)
{
    if (!entry)
        abort();
    hash_bucket* bucket;
    void* found = find_slot(table, entry, &bucket, false);
    if (found) {
        if (matched)
            *matched = found;
        return 0;
    }
    // The load is measured in used buckets, not entries. With 11 buckets and a grow_above of 0.8
    // the limit is 8.8, so an insert grows the table once 9 are in use.
    if (table->buckets_used > table->tuning->grow_above * table->bucket_count) {
        // The caller can change the tuning after creation. A bad one is replaced by the default
        // here, so the limit is tested again.
        tuning_valid(table);
        if (table->buckets_used > table->tuning->grow_above * table->bucket_count) {
            size_t hint;
            if (!scaled_hint(table, table->tuning->grow_by, &hint))
                return -1;
            if (!hash_set_resize(table, hint))
                return -1;
            // The resize freed the array that bucket pointed into, so it must be looked up again.
            // A match now would contradict the first search.
            if (find_slot(table, entry, &bucket, false))
                abort();
        }
    }
    if (!bucket->data) {
        bucket->data = const_cast<void*>(entry);
        table->buckets_used++;
        table->entry_count++;
        return 1;
    }
    hash_bucket* node = take_node(table);
    if (!node)
        return -1;
    node->data = const_cast<void*>(entry);
    // Linking behind the head leaves the entry in the bucket where it is.
    node->next = bucket->next;
    bucket->next = node;
    table->entry_count++;
    return 1;
}

// Returns the member that now stands for the entry: the argument if it was added, or the equal one
// already present. Comparing the result with the argument tells the caller whether the set took
// it; null means out of memory.
void* hash_set_insert(hash_set* table, void* entry)
{
    const void* matched;
    int result = hash_set_insert_if_new(table, entry, &matched);
    if (result < 0)
        return nullptr;
    return result == 0 ? const_cast<void*>(matched) : entry;
}

// The entry goes back to the caller and isn't passed to the freer.
void* hash_set_remove(hash_set* table, const void* key)
{
    hash_bucket* bucket;
    void* removed = find_slot(table, key, &bucket, true);
    if (!removed)
        return nullptr;
    table->entry_count--;
    // Another entry has moved up into the bucket, so the number of used buckets is unchanged and
    // shrinking isn't considered.
    if (bucket->data)
        return removed;
    table->buckets_used--;
    // A shrink_below of 0 turns shrinking off, as no count is below zero.
    if (table->buckets_used < table->tuning->shrink_below * table->bucket_count) {
        tuning_valid(table);
        if (table->buckets_used < table->tuning->shrink_below * table->bucket_count) {
            size_t hint;
            // Failing to shrink isn't an error, because the table still works at its old size; the
            // spare nodes are given back instead.
            if (!scaled_hint(table, table->tuning->shrink_to, &hint) || !hash_set_resize(table, hint)) {
                while (table->free_nodes) {
                    hash_bucket* following = table->free_nodes->next;
                    free(table->free_nodes);
                    table->free_nodes = following;
                }
            }
        }
    }
    return removed;
}

void* hash_set_erase(hash_set* table, const void* key) { return hash_set_remove(table, key); }

size_t hash_set_ptr_hasher(const void* entry, size_t bucket_count)
{
    uint64_t value = reinterpret_cast<uintptr_t>(entry);
    // Rotating right by 3 moves away the low bits, which are zero in addresses aligned to 8:
    // address 64 becomes 8.
    value = (value >> 3) | (value << 61);
    return value % bucket_count;
}

bool hash_set_ptr_equal(const void* a, const void* b) { return a == b; }

size_t hash_set_string_hasher(const void* entry, size_t bucket_count)
{
    // Reducing at each step keeps h below the bucket count: with 11 buckets "ab" goes from 97 % 11
    // = 9 to (9 * 31 + 98) % 11 = 3.
    size_t h = 0;
    for (const unsigned char* p = static_cast<const unsigned char*>(entry); *p; p++)
        h = (h * 31 + *p) % bucket_count;
    return h;
}

size_t name_hash_rot9(const char* name, size_t table_size)
{
    // The rotation brings high bits back in at the bottom, so early characters of a long name
    // still count. The remainder is taken once at the end: "ab" gives 97 * 512 + 98 = 49762, and
    // an empty name 0.
    uint64_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++)
        h = ((h << 9) | (h >> 55)) + *p;
    return h % table_size;
}
