/*
 * Exercises the hash set through its public functions: sizing, insertion, chains, growth,
 * shrinking, walking, statistics and release. Most tests store small integers cast to pointers and
 * hash them by remainder, so the bucket of an entry can be worked out by hand. The entries are
 * never dereferenced, which is why the comparison callback can be null or the free callback can
 * just count. Another test uses the file identity callbacks with real records.
 */
#include "fileutils/hash_set.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The bucket is the value modulo the bucket count, so 16 lands in bucket 5 of 11.
size_t identity_hash(const void* entry, size_t size) { return reinterpret_cast<uintptr_t>(entry) % size; }

// Values start at 1 in these tests, since 0 would become the null pointer that find and remove
// return for a missing entry.
void* as_entry(uintptr_t value) { return reinterpret_cast<void*>(value); }

// Returns false on the third call to stop the walk. The refused entry is not counted, so
// hash_set_for_each reports 2.
bool stop_at_third(void*, void* user)
{
    int* seen = static_cast<int*>(user);
    return ++*seen < 3;
}

}  // namespace

TEST(HashSet, BucketCountsForHints)
{
    // The expected counts match the first prime not below hint / 0.8: 16 / 0.8 = 20 gives 23, and
    // 61 / 0.8 = 76.25 gives 79. A hint of 0 still gives 11 buckets.
    const std::pair<size_t, size_t> cases[] = {{0, 11}, {7, 11}, {16, 23}, {61, 79}, {103, 131}};
    for (auto [hint, buckets] : cases) {
        hash_set* table = hash_set_create(hint, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(hash_set_bucket_count(table), buckets) << hint;
        hash_set_destroy(table);
    }
}

TEST(HashSet, InvalidTuningRefused)
{
    hash_set_tuning tuning;
    // Starting from the defaults leaves grow_above as the single changed field, so the refusal is
    // due to it.
    hash_set_tuning_reset(&tuning);
    tuning.grow_above = 0.95f;
    errno = 0;
    EXPECT_EQ(hash_set_create(10, &tuning, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST(HashSet, InsertFindRemove)
{
    hash_set* table = hash_set_create(0, nullptr, identity_hash, nullptr, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(hash_set_insert(table, as_entry(5)), as_entry(5));
    EXPECT_EQ(hash_set_insert(table, as_entry(5)), as_entry(5));
    const void* matched = nullptr;
    // A duplicate returns 0 and hands back the stored entry; a new entry returns 1, and the output
    // pointer may then be null.
    EXPECT_EQ(hash_set_insert_if_new(table, as_entry(5), &matched), 0);
    EXPECT_EQ(matched, as_entry(5));
    EXPECT_EQ(hash_set_size(table), 1u);
    // 16 and 27 share bucket 5 of 11 with 5: a chain behind the head.
    EXPECT_EQ(hash_set_insert_if_new(table, as_entry(16), nullptr), 1);
    EXPECT_EQ(hash_set_insert_if_new(table, as_entry(27), nullptr), 1);
    EXPECT_EQ(hash_set_buckets_used(table), 1u);
    EXPECT_EQ(hash_set_longest_chain(table), 3u);
    EXPECT_EQ(hash_set_remove(table, as_entry(5)), as_entry(5));
    // Later entries go in right behind the head, so the chain was 5, 27, 16. Removing the head
    // moves 27 into its place, and the walk continues with 16.
    EXPECT_EQ(hash_set_first(table), as_entry(27));
    EXPECT_EQ(hash_set_next(table, as_entry(27)), as_entry(16));
    EXPECT_EQ(hash_set_next(table, as_entry(16)), nullptr);
    EXPECT_EQ(hash_set_find(table, as_entry(5)), nullptr);
    // 99 % 11 is 0, an empty bucket, whereas the search for 5 above had to walk past 27 and 16.
    EXPECT_EQ(hash_set_remove(table, as_entry(99)), nullptr);
    EXPECT_TRUE(hash_set_check(table));
    hash_set_remove(table, as_entry(27));
    hash_set_remove(table, as_entry(16));
    EXPECT_EQ(hash_set_first(table), nullptr);
    EXPECT_EQ(hash_set_bucket_count(table), 11u);
    hash_set_destroy(table);
}

TEST(HashSet, GrowsWhenNineBucketsUsed)
{
    hash_set* table = hash_set_create(0, nullptr, identity_hash, nullptr, nullptr);
    for (uintptr_t i = 1; i <= 9; i++)
        ASSERT_EQ(hash_set_insert_if_new(table, as_entry(i), nullptr), 1);
    EXPECT_EQ(hash_set_bucket_count(table), 11u);
    // Nine used buckets left the count at 11; this insertion is the one that moves the table to
    // 17.
    ASSERT_EQ(hash_set_insert_if_new(table, as_entry(10), nullptr), 1);
    EXPECT_EQ(hash_set_bucket_count(table), 17u);
    EXPECT_EQ(hash_set_size(table), 10u);
    EXPECT_TRUE(hash_set_check(table));
    for (uintptr_t i = 1; i <= 10; i++)
        EXPECT_EQ(hash_set_find(table, as_entry(i)), as_entry(i));
    std::vector<void*> all(20);
    EXPECT_EQ(hash_set_collect(table, all.data(), all.size()), 10u);
    int seen = 0;
    EXPECT_EQ(hash_set_for_each(table, stop_at_third, &seen), 2u);
    // Destroying the table must keep errno, so a caller can clean up and still report an earlier
    // error.
    errno = 1234;
    hash_set_destroy(table);
    EXPECT_EQ(errno, 1234);
}

TEST(HashSet, StatsText)
{
    hash_set* table = hash_set_create(0, nullptr, identity_hash, nullptr, nullptr);
    hash_set_insert(table, as_entry(1));
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    hash_set_print_stats(table, stream);
    // open_memstream guarantees the text and size only after a flush or close, so the stream is
    // closed before the comparison. The text is then freed here.
    fclose(stream);
    EXPECT_STREQ(text, "# entries:         1\n# buckets:         11\n"
                       "# buckets used:    1 (9.09%)\nmax bucket length: 1\n");
    free(text);
    hash_set_destroy(table);
}

TEST(HashSet, FileIdsAndSeenSets)
{
    file_id a = {const_cast<char*>("x"), 7, 1};
    file_id b = {const_cast<char*>("x"), 7, 2};
    // The records differ only in their last field, which the hash ignores: they share a bucket,
    // and the exact comparison tells them apart.
    EXPECT_EQ(file_id_hash_name_ino(&a, 79), file_id_hash_name_ino(&b, 79));
    EXPECT_FALSE(file_id_equal_exact(&a, &b));
    struct stat status = {};
    status.st_ino = 7;
    status.st_dev = 1;
    // A null set is accepted: nothing is ever found in it, and adding to it does nothing.
    EXPECT_FALSE(seen_set_has(nullptr, "x", &status));
    seen_set_add(nullptr, "x", &status);
    hash_set* set = hash_set_create(7, nullptr, file_id_hash_name_ino, file_id_equal_exact, file_id_free);
    seen_set_add(set, "x", &status);
    seen_set_add(set, "x", &status);
    EXPECT_EQ(hash_set_size(set), 1u);
    EXPECT_TRUE(seen_set_has(set, "x", &status));
    EXPECT_FALSE(seen_set_has(set, "y", &status));
    hash_set_destroy(set);
    // 97 * 512 + 98 is 49762, below the table size, so the remainder leaves the raw hash visible.
    EXPECT_EQ(name_hash_rot9("ab", 1000000), ((static_cast<size_t>('a') << 9) + 'b') % 1000000);
}

namespace {

int freed_entries = 0;

// Counts instead of freeing, because the entries are integers and not heap memory.
void count_free(void*) { freed_entries++; }

}  // namespace

TEST(HashSet, ShrinksWithTuningAndClears)
{
    hash_set_tuning tuning;
    hash_set_tuning_reset(&tuning);
    tuning.shrink_below = 0.3f;
    tuning.shrink_to = 0.5f;
    hash_set* table = hash_set_create(100, &tuning, identity_hash, nullptr, count_free);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(hash_set_bucket_count(table), 127u);
    // 40 values below 127 each get a bucket of their own, so the used count equals the entry
    // count.
    for (uintptr_t i = 1; i <= 40; i++)
        ASSERT_EQ(hash_set_insert_if_new(table, as_entry(i), nullptr), 1);
    // 39 used buckets are not below 0.3 x 127 = 38.1; 38 are, and the table
    // shrinks to the prime for the hint 127 x 0.5 x 0.8.
    hash_set_remove(table, as_entry(1));
    EXPECT_EQ(hash_set_bucket_count(table), 127u);
    hash_set_remove(table, as_entry(2));
    EXPECT_EQ(hash_set_bucket_count(table), 67u);
    EXPECT_EQ(hash_set_size(table), 38u);
    EXPECT_TRUE(hash_set_check(table));
    for (uintptr_t i = 3; i <= 40; i++)
        EXPECT_EQ(hash_set_find(table, as_entry(i)), as_entry(i));
    EXPECT_EQ(freed_entries, 0) << "removal never frees";
    // Clearing passes the 38 remaining entries to the callback but keeps the 67 buckets; the entry
    // inserted next brings the total to 39 on destroy.
    hash_set_clear(table);
    EXPECT_EQ(freed_entries, 38);
    EXPECT_EQ(hash_set_size(table), 0u);
    EXPECT_EQ(hash_set_buckets_used(table), 0u);
    EXPECT_EQ(hash_set_bucket_count(table), 67u);
    EXPECT_EQ(hash_set_insert(table, as_entry(5)), as_entry(5));
    hash_set_destroy(table);
    EXPECT_EQ(freed_entries, 39);
}
