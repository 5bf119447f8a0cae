/*
 * Exercises a hash table with prime sizes and the map and set that go with it: growth, deletion
 * markers, lookup counters and iteration. The table tests go through raw slots, where a lookup
 * hands back a slot and the caller stores the key in it. Hashes are the keys themselves, so the
 * expected collisions and sizes can be worked out by hand.
 */
#include "containers/prime_hash_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values 0 and 1 are taken as the empty and deleted markers, so the tests use keys from 2 up.
struct counted_traits {
    using value_type = unsigned long;
    using compare_type = unsigned long;
    static std::uint32_t hash(unsigned long v) { return static_cast<std::uint32_t>(v); }
    static bool equal(unsigned long a, unsigned long b) { return a == b; }
    static bool is_empty(unsigned long v) { return v == 0; }
    static bool is_deleted(unsigned long v) { return v == 1; }
    static void mark_empty(unsigned long& v) { v = 0; }
    static void mark_deleted(unsigned long& v) { v = 1; }
};

void insert(prime_hash_table<counted_traits>& table, unsigned long key)
{
    // An inserting lookup has already counted the element when it returns, so the slot must be
    // filled at once or the table would count a key it does not hold.
    unsigned long* slot = table.find_slot_with_hash(key, counted_traits::hash(key), PRIME_HASH_INSERT);
    ASSERT_NE(slot, nullptr);
    *slot = key;
}

}  // namespace

TEST(PrimeHashTable, ExpandsWhenThreeQuartersFull)
{
    prime_hash_table<counted_traits> table(13);
    EXPECT_EQ(table.size(), 13u);
    for (unsigned long key = 2; key < 12; ++key)
        insert(table, key);
    EXPECT_EQ(table.size(), 13u) << "13 x 3 > 9 x 4: the tenth fits";
    // With ten elements held, 13 x 3 = 39 is no longer above 10 x 4 = 40, so this insertion moves
    // the table to the next prime size, 31.
    insert(table, 12);
    EXPECT_EQ(table.size(), 31u);
    EXPECT_EQ(table.elements(), 11u);
    for (unsigned long key = 2; key <= 12; ++key)
        EXPECT_EQ(table.find_with_hash(key, counted_traits::hash(key)), key);
}

TEST(PrimeHashTable, MissingKeysChangeOnlyTheCounters)
{
    prime_hash_table<counted_traits> table(7);
    insert(table, 40);
    std::uint32_t searches = table.searches();
    EXPECT_EQ(table.find_slot_with_hash(77, 77, PRIME_HASH_NO_INSERT), nullptr);
    EXPECT_EQ(table.find_with_hash(77, 77), 0u) << "the empty slot ending the probe";
    // Both failed lookups count as searches, but neither claims a slot.
    EXPECT_EQ(table.searches(), searches + 2);
    EXPECT_EQ(table.elements_with_deleted(), 1u);
}

TEST(PrimeHashTable, DeletedSlotsAreReusedAndDroppedByExpansion)
{
    prime_hash_table<counted_traits> table(7);
    insert(table, 10);
    insert(table, 17);  // same first slot as 10
    EXPECT_TRUE(table.remove_elt_with_hash(10, 10));
    EXPECT_FALSE(table.remove_elt_with_hash(10, 10));
    EXPECT_EQ(table.elements(), 1u);
    // One live key plus one deleted marker.
    EXPECT_EQ(table.elements_with_deleted(), 2u);
    EXPECT_EQ(table.find_with_hash(17, 17), 17u) << "probing passes the deleted marker";
    // 24 leaves remainder 3 when divided by 7, as 10 and 17 do, so its probe meets the marker left
    // by 10.
    insert(table, 24);
    EXPECT_EQ(table.elements_with_deleted(), 2u) << "the deleted slot was reused";
    table.expand();
    EXPECT_EQ(table.elements(), 2u);
    EXPECT_EQ(table.elements_with_deleted(), 2u);
}

TEST(PrimeHashTable, CollectedTablesUseTheNoCollectorAllocator)
{
    prime_hash_table<counted_traits> table(100, true);
    EXPECT_EQ(table.size(), 127u);
    for (unsigned long key = 2; key < 200; ++key)
        insert(table, key);
    EXPECT_EQ(table.elements(), 198u);
}

TEST(PrimeHashTableDeath, NoPrimeAboveTheLargest)
{
    // 4294967291 is the largest prime that fits in 32 bits, and this asks for one more than that.
    EXPECT_DEATH(hash_table_higher_prime_index(4294967292UL),
                 "internal compiler error: in hash_table_higher_prime_index, at hash-table:99");
}

TEST(PrimeHashMap, PointerKeysAndValues)
{
    prime_hash_map<const int*, std::uint64_t> map;
    int a = 0, b = 0;
    EXPECT_EQ(map.get(&a), nullptr);
    EXPECT_FALSE(map.put(&a, 5));
    EXPECT_TRUE(map.put(&a, 6));
    // Starts as true so that the check below proves the call wrote false.
    bool existed = true;
    map.get_or_insert(&b, &existed) = 7;
    EXPECT_FALSE(existed);
    ASSERT_NE(map.get(&a), nullptr);
    EXPECT_EQ(*map.get(&a), 6u);
    EXPECT_EQ(*map.get(&b), 7u);
    EXPECT_EQ(map.elements(), 2u);
    EXPECT_TRUE(map.remove(&a));
    EXPECT_EQ(map.get(&a), nullptr);
    std::uint64_t sum = 0;
    map.for_each([&](const int*, std::uint64_t& value) { sum += value; });
    EXPECT_EQ(sum, 7u);
}

TEST(PrimeHashMap, TextKeys)
{
    prime_hash_map<const char*, int, string_key_traits> map;
    // All names are stored before the first c_str() is taken, because growth of the vector moves
    // the strings and can invalidate pointers used as keys.
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("rule-" + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        map.put(names[i].c_str(), i);
    std::string probe = "rule-42";
    ASSERT_NE(map.get(probe.c_str()), nullptr);
    EXPECT_EQ(*map.get(probe.c_str()), 42);
    EXPECT_EQ(map.elements(), 100u);
}

TEST(PrimeHashSet, AddAndTest)
{
    prime_hash_set<unsigned> set;
    EXPECT_FALSE(set.add(5));
    EXPECT_TRUE(set.add(5));
    EXPECT_TRUE(set.contains(5));
    EXPECT_FALSE(set.contains(6));
    EXPECT_TRUE(set.remove(5));
    EXPECT_FALSE(set.contains(5));
    // Adds 2 to 49, which is 48 keys, and brings back the 5 removed above.
    for (unsigned key = 2; key < 50; ++key)
        set.add(key);
    unsigned visited = 0;
    set.for_each([&](unsigned) { ++visited; });
    EXPECT_EQ(visited, 48u);
}
