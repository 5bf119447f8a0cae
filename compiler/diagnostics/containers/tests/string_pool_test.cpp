/*
 * Tests a pool that keeps one entry for each distinct byte string, so equal texts can be compared
 * by pointer. The fixture supplies the entries through a callback, embedding each in a larger
 * node, and frees the nodes itself after destroying the pool. Some tests pass a chosen hash to
 * force collisions, and others check growth, purging, walking, loading a slot array and the
 * printed statistics. The last two cover a square root approximation.
 */
#include "containers/string_pool.h"

#include "support/alloc_or_exit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct identifier {
    string_pool_entry entry;
    int uses;
};

std::vector<identifier*> made;

// Gives the pool a pointer to the entry inside a zeroed node. The node is also kept in the list,
// from which TearDown frees it.
string_pool_entry* make_identifier(string_pool*)
{
    auto* node = static_cast<identifier*>(calloc_or_exit(1, sizeof(identifier)));
    made.push_back(node);
    return &node->entry;
}

class StringPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is global and still holds the previous test's freed pointers, which would
        // otherwise be freed twice.
        made.clear();
        pool = string_pool_create(4);
        // Must be set before the first insertion, which calls it to obtain an entry.
        pool->alloc_entry = make_identifier;
    }
    void TearDown() override
    {
        // The pool goes first, while the entries its slots point to still exist.
        string_pool_destroy(pool);
        for (identifier* node : made)
            std::free(node);
    }

    string_pool_entry* intern(const std::string& text, string_pool_insert insert = STRING_POOL_INSERT)
    {
        return string_pool_lookup(pool, reinterpret_cast<const unsigned char*>(text.data()), text.size(), insert);
    }

    string_pool* pool = nullptr;
};

// Captures what the statistics print.
std::string statistics_of(string_pool* pool)
{
    testing::internal::CaptureStderr();
    string_pool_dump_statistics(pool);
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST_F(StringPool, TheSameBytesGiveTheSameEntry)
{
    string_pool_entry* first = intern("foo");
    // A separate string object, so the match has to come from the bytes and not from the address.
    string_pool_entry* second = intern(std::string("foo"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(pool->element_count, 1u);
    EXPECT_EQ(first->length, 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(first->text), "foo");
    EXPECT_EQ(first->hash, string_pool_hash(reinterpret_cast<const unsigned char*>("foo"), 3));
    EXPECT_EQ(intern("bar", STRING_POOL_NO_INSERT), nullptr);
    EXPECT_EQ(pool->element_count, 1u);
}

TEST_F(StringPool, HashAddsTheLength)
{
    EXPECT_EQ(string_pool_hash(reinterpret_cast<const unsigned char*>(""), 0), 0u);
    // 'a' is 97 and the last 1 is the length. The sum is -15, which wraps to 4294967281 in
    // unsigned arithmetic.
    EXPECT_EQ(string_pool_hash(reinterpret_cast<const unsigned char*>("a"), 1), 97u - 113u + 1u);
}

TEST_F(StringPool, ExpandsAtTheTwelfthOfSixteen)
{
    EXPECT_EQ(pool->slot_count, 16u);
    std::vector<string_pool_entry*> entries;
    for (int i = 0; i < 11; ++i)
        entries.push_back(intern("name" + std::to_string(i)));
    EXPECT_EQ(pool->slot_count, 16u);
    // The twelfth entry brings the pool to three quarters of 16, and the slot array doubles.
    entries.push_back(intern("name11"));
    EXPECT_EQ(pool->slot_count, 32u);
    // Expansion moves the slots but not the entries, so pointers handed out earlier stay valid.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(intern("name" + std::to_string(i), STRING_POOL_NO_INSERT), entries[i]);
}

TEST_F(StringPool, TextsThatDifferInLengthAreDistinct)
{
    string_pool_entry* ab = intern("ab");
    string_pool_entry* abc = intern("abc");
    EXPECT_NE(ab, abc);
    // Entries with the same hash but other bytes stay apart too.
    unsigned char text[2] = {'x', 'y'};
    std::uint32_t hash = 12345;
    string_pool_entry* one = string_pool_lookup_with_hash(pool, text, 2, hash, STRING_POOL_INSERT);
    unsigned char other[2] = {'y', 'x'};
    string_pool_entry* two = string_pool_lookup_with_hash(pool, other, 2, hash, STRING_POOL_INSERT);
    EXPECT_NE(one, two);
    // The lookup has to step past the first entry, which has the same hash and length, and go on
    // to the one with matching bytes.
    EXPECT_EQ(string_pool_lookup_with_hash(pool, other, 2, hash, STRING_POOL_NO_INSERT), two);
}

TEST_F(StringPool, TextsArePackedInTheStore)
{
    string_pool_entry* a = intern("abc");
    string_pool_entry* b = intern("de");
    // Three bytes and a terminator, with no padding before the next text.
    EXPECT_EQ(b->text, a->text + 4);
}

TEST_F(StringPool, PurgedSlotsAreReused)
{
    // Same first slot and step: the second probes past the first.
    unsigned char first_text[] = "p";
    unsigned char second_text[] = "q";
    string_pool_entry* first = string_pool_lookup_with_hash(pool, first_text, 1, 5, STRING_POOL_INSERT);
    string_pool_lookup_with_hash(pool, second_text, 1, 5, STRING_POOL_INSERT);
    // The callback returns 1 for the entry to purge, here the one passed as the argument, and 0
    // for those to keep.
    string_pool_purge(
        pool, [](void*, string_pool_entry* entry, void* arg) { return entry == arg ? 1 : 0; }, first);
    EXPECT_EQ(pool->element_count, 2u) << "purging keeps the count";
    EXPECT_EQ(string_pool_lookup_with_hash(pool, first_text, 1, 5, STRING_POOL_NO_INSERT), nullptr);
    unsigned char third_text[] = "r";
    string_pool_entry* third = string_pool_lookup_with_hash(pool, third_text, 1, 5, STRING_POOL_INSERT);
    // Hash 5 in a pool of 16 slots starts at slot 5, where the purged entry was.
    EXPECT_EQ(pool->slots[5], third) << "the deleted first slot was reused";
}

TEST_F(StringPool, WalksLiveEntriesInSlotOrder)
{
    for (const char* name : {"a", "b", "c", "d"})
        intern(name);
    int user = 0;
    pool->user = &user;
    struct walk {
        int visited = 0;
        int stop_after = 100;
    } all, two{0, 2};
    auto callback = [](void* user_pointer, string_pool_entry*, void* arg) {
        ++*static_cast<int*>(user_pointer);
        auto* state = static_cast<walk*>(arg);
        // Returning 0 ends the walk. With a limit of 2 the second visit returns 0, while a limit
        // of 100 is never reached by four entries.
        return ++state->visited < state->stop_after ? 1 : 0;
    };
    string_pool_for_each(pool, callback, &all);
    EXPECT_EQ(all.visited, 4);
    string_pool_for_each(pool, callback, &two);
    EXPECT_EQ(two.visited, 2);
    // Four visits from the full walk and two from the one cut short, counted through the pool's
    // user pointer.
    EXPECT_EQ(user, 6);
}

TEST_F(StringPool, LoadingASlotArray)
{
    intern("old");
    // Zeroed memory reads as eight empty slots, which agrees with the element count of 0 passed
    // below.
    auto** slots = static_cast<string_pool_entry**>(calloc_or_exit(8, sizeof(string_pool_entry*)));
    string_pool_load(pool, slots, 8, 0, true);
    EXPECT_EQ(pool->slot_count, 8u);
    EXPECT_EQ(intern("old", STRING_POOL_NO_INSERT), nullptr);
    EXPECT_NE(intern("new"), nullptr);
}

TEST_F(StringPool, StatisticsScaleTheByteCounts)
{
    // The letter and the number together make each text unique: i = 27 gives nine a's followed by
    // B1.
    for (int i = 0; i < 300; ++i)
        intern(std::string(9, 'a') + static_cast<char>('A' + i % 26) + std::to_string(i / 26));
    // 300 texts of 11 or 12 bytes: 260 x 11 + 40 x 12 = 3340 bytes.
    std::string small = statistics_of(pool);
    EXPECT_NE(small.find("\nString pool\nentries:                        300\n"), std::string::npos) << small;
    EXPECT_NE(small.find("identifiers:                    300 (100.00%)\n"), std::string::npos) << small;
    EXPECT_NE(small.find("obstack bytes:                  3340  ("), std::string::npos) << small;
    EXPECT_NE(small.find("longest entry:                  12\n"), std::string::npos) << small;

    for (int i = 0; i < 2000; ++i)
        intern("identifier-" + std::to_string(i));
    std::string large = statistics_of(pool);
    // Adds 2000 texts of 12 to 15 bytes: 10 x 12 + 90 x 13 + 900 x 14 + 1000 x 15.
    unsigned long total = 3340 + 10 * 12 + 90 * 13 + 900 * 14 + 1000 * 15;
    EXPECT_NE(large.find("obstack bytes:                  " + std::to_string(total / 1024) + "k"), std::string::npos)
        << large;
}

TEST_F(StringPool, TextAllocationCallback)
{
    // A lambda that becomes a plain function pointer cannot capture, so the buffers live in a
    // static vector. This also keeps them valid after the pool is destroyed.
    pool->alloc_text = [](std::size_t size) -> void* {
        static std::vector<std::unique_ptr<char[]>> kept;
        kept.emplace_back(new char[size]);
        return kept.back().get();
    };
    string_pool_entry* entry = intern("gc");
    EXPECT_STREQ(reinterpret_cast<const char*>(entry->text), "gc");
    EXPECT_FALSE(obstack_contains(&pool->text_store, entry->text));
    // Counts the two bytes of the text without its terminator.
    EXPECT_NE(statistics_of(pool).find("TOVGC bytes:                    2 \n"), std::string::npos);
}

TEST(ApproxSqrt, NewtonSteps)
{
    EXPECT_EQ(approx_sqrt(0), 0.0);
    // The result comes from iteration, so it is compared within a tolerance, while zero must be
    // exact.
    EXPECT_NEAR(approx_sqrt(2), 1.41421356, 1e-4);
    EXPECT_NEAR(approx_sqrt(1e6), 1000.0, 1e-3);
}

TEST(ApproxSqrtDeath, NegativeArgument)
{
    EXPECT_DEATH(approx_sqrt(-1), "internal compiler error: in approx_sqrt, at quenmar/symtab:357");
}
