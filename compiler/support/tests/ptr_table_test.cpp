/*
 * Exercises a hash table of caller-owned pointers together with the prime sizes and hash functions
 * it rests on. The elements are C strings: hash_text and equal_text compare them by content, and
 * the insert helper fills the slot that a lookup hands back. Cases that pass record_delete share
 * the deleted list and clear it first, because it outlives a single test. Some checks read the
 * record's counters directly to tell live elements from removal markers.
 */
#include "support/ptr_table.h"

#include "support/prime_sizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint32_t hash_text(const void* element) { return string_hash(static_cast<const char*>(element)); }
int equal_text(const void* element, const void* key)
{
    return string_equal(static_cast<const char*>(element), static_cast<const char*>(key));
}

std::vector<std::string> deleted;
void record_delete(void* element) { deleted.emplace_back(static_cast<const char*>(element)); }

// A lookup with PTR_TABLE_INSERT provides a slot, and the caller must store the element there
// itself. Just the pointer goes in, so the text has to outlive its stay in the table. The return
// type is void because ASSERT_NE leaves the function with a plain return.
void insert(ptr_table* table, const char* text)
{
    void** slot = ptr_table_slot(table, text, PTR_TABLE_INSERT);
    ASSERT_NE(slot, nullptr);
    *slot = const_cast<char*>(text);
}

}  // namespace

TEST(PrimeSizes, DivisionFreeRemaindersAreExact)
{
    std::mt19937 random(12345);
    for (unsigned index = 0; index < prime_size_count; ++index) {
        std::uint32_t p = prime_size_table[index].prime;
        std::vector<std::uint32_t> samples = {0, 1, p - 1, p, p + 1, 0xffffffffu, 0x80000000u};
        for (int i = 0; i < 2000; ++i)
            samples.push_back(random());
        for (std::uint32_t h : samples) {
            ASSERT_EQ(prime_size_mod(h, index), h % p) << h << " mod " << p;
            // The step lies between 1 and p - 2, so it is never zero and never a multiple of the
            // prime: for p = 7 and h = 12 it is 1 + 12 % 5 = 3.
            ASSERT_EQ(prime_size_step(h, index), 1 + h % (p - 2)) << h << " mod " << p - 2;
        }
    }
    EXPECT_EQ(prime_size_table[0].prime, 7u);
    EXPECT_EQ(prime_size_table[29].prime, 4294967291u);
}

TEST(PtrTable, SizesComeFromThePrimeTable)
{
    // A hint that is itself a listed prime is kept, as 7 and 4093 are; one more moves to the next
    // entry, 8 to 13 and 4094 to 8191.
    struct {
        std::size_t hint;
        std::size_t slots;
    } const cases[] = {{0, 7}, {7, 7}, {8, 13}, {100, 127}, {4093, 4093}, {4094, 8191}};
    for (const auto& c : cases) {
        ptr_table* table = ptr_table_create(c.hint, hash_text, equal_text, nullptr);
        EXPECT_EQ(ptr_table_capacity(table), c.slots) << c.hint;
        ptr_table_destroy(table);
    }
    EXPECT_EQ(ptr_table_prime_index(4294967291UL), 29u);
}

TEST(PtrTableDeath, NoPrimeAboveTheLargest)
{
    EXPECT_DEATH(ptr_table_prime_index(4294967292UL), "Cannot find prime bigger than 4294967292\n");
}

TEST(PtrTable, ExpandsAtThreeQuarters)
{
    ptr_table* table = ptr_table_create(7, hash_text, equal_text, nullptr);
    const char* texts[] = {"a", "b", "c", "d", "e", "f", "g"};
    for (int i = 0; i < 6; ++i)
        insert(table, texts[i]);
    EXPECT_EQ(ptr_table_capacity(table), 7u) << "5 x 4 < 7 x 3: the sixth fits";
    // Six elements give 6 x 4 = 24, which is no longer below 7 x 3 = 21, so the seventh insertion
    // has to grow the array.
    insert(table, texts[6]);
    EXPECT_EQ(ptr_table_capacity(table), 13u);
    EXPECT_EQ(ptr_table_count(table), 7u);
    for (const char* text : texts)
        EXPECT_EQ(ptr_table_find(table, text), text);
    ptr_table_destroy(table);
}

TEST(PtrTable, RemovalLeavesAMarkerThatInsertionReuses)
{
    deleted.clear();
    ptr_table* table = ptr_table_create(31, hash_text, equal_text, record_delete);
    insert(table, "one");
    insert(table, "two");
    ptr_table_remove(table, "one");
    EXPECT_EQ(deleted, std::vector<std::string>{"one"});
    // element_count still includes the marker, so the live count is 2 - 1 = 1.
    EXPECT_EQ(table->element_count, 2u);
    EXPECT_EQ(table->deleted_count, 1u);
    EXPECT_EQ(ptr_table_count(table), 1u);
    EXPECT_EQ(ptr_table_find(table, "one"), nullptr);
    // A separate array has its own address, so the find below shows that the slot holds the new
    // pointer and not the old literal.
    static const char again[] = "one";
    insert(table, again);
    // The insertion took over the marker; a fresh slot would have given 3 and 1.
    EXPECT_EQ(table->element_count, 2u);
    EXPECT_EQ(table->deleted_count, 0u);
    EXPECT_EQ(ptr_table_find(table, "one"), again);
    ptr_table_remove(table, "absent");
    EXPECT_EQ(deleted.size(), 1u);
    ptr_table_destroy(table);
    EXPECT_EQ(deleted.size(), 3u) << "destroy deletes the live elements";
}

TEST(PtrTable, LookupWithoutInsertChangesOnlyCounters)
{
    ptr_table* table = ptr_table_create(7, hash_text, equal_text, nullptr);
    insert(table, "x");
    std::uint32_t searches = table->searches;
    EXPECT_EQ(ptr_table_slot(table, "missing", PTR_TABLE_NO_INSERT), nullptr);
    EXPECT_EQ(ptr_table_find_hashed(table, "missing", string_hash("missing")), nullptr);
    EXPECT_EQ(table->searches, searches + 2);
    EXPECT_EQ(ptr_table_count(table), 1u);
    EXPECT_GE(ptr_table_collision_ratio(table), 0.0);
    ptr_table_destroy(table);
}

TEST(PtrTable, ManyElementsAndTheirWalk)
{
    // The strings are all built before the first insertion: the table keeps c_str() pointers, and
    // a growing vector could move short strings and leave those pointers dangling.
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back("name" + std::to_string(i));
    ptr_table* table = ptr_table_create(0, hash_text, equal_text, nullptr);
    for (const auto& text : texts)
        insert(table, text.c_str());
    EXPECT_EQ(ptr_table_count(table), 1000u);
    EXPECT_EQ(ptr_table_capacity(table), 2039u);
    for (int i = 0; i < 1000; i += 2)
        ptr_table_remove(table, texts[i].c_str());
    std::size_t visited = 0;
    // The callback reads text through the slot, so the walk must pass over empty slots and the
    // markers of the 500 removals. A nonzero return continues the walk.
    ptr_table_traverse(
        table,
        [](void** slot, void* arg) {
            ++*static_cast<std::size_t*>(arg);
            return std::strlen(static_cast<const char*>(*slot)) > 0 ? 1 : 0;
        },
        &visited);
    EXPECT_EQ(visited, 500u);
    std::size_t first_only = 0;
    ptr_table_each(
        table,
        [](void**, void* arg) {
            ++*static_cast<std::size_t*>(arg);
            return 0;
        },
        &first_only);
    EXPECT_EQ(first_only, 1u);
    // The removed neighbours must not cut a search short: a marker, unlike an empty slot, means go
    // on.
    for (int i = 1; i < 1000; i += 2)
        EXPECT_NE(ptr_table_find(table, texts[i].c_str()), nullptr);
    ptr_table_destroy(table);
}

TEST(PtrTable, TraverseShrinksASparseTable)
{
    ptr_table* table = ptr_table_create(1000, hash_text, equal_text, nullptr);
    EXPECT_EQ(ptr_table_capacity(table), 1021u);
    insert(table, "only");
    // One element in 1021 slots makes the walk rebuild the array at the smallest size, so the
    // check looks the element up again instead of keeping a slot pointer.
    ptr_table_traverse(
        table, [](void**, void*) { return 1; }, nullptr);
    EXPECT_EQ(ptr_table_capacity(table), 7u);
    EXPECT_STREQ(static_cast<const char*>(ptr_table_find(table, "only")), "only");
    ptr_table_destroy(table);
}

TEST(PtrTable, EmptyingLargeTablesReplacesTheArray)
{
    // The limit for keeping the array lies between the two sizes tried: with 8-byte pointers,
    // 131071 slots take just under 1 MiB and 262139 slots almost 2 MiB.
    ptr_table* small = ptr_table_create(131071, hash_text, equal_text, nullptr);
    insert(small, "x");
    ptr_table_empty(small);
    EXPECT_EQ(ptr_table_capacity(small), 131071u);
    EXPECT_EQ(ptr_table_count(small), 0u);
    EXPECT_EQ(ptr_table_find(small, "x"), nullptr);
    ptr_table_destroy(small);
    ptr_table* large = ptr_table_create(262139, hash_text, equal_text, nullptr);
    ptr_table_empty(large);
    EXPECT_EQ(ptr_table_capacity(large), 251u);
    EXPECT_EQ(large->prime_index, 5u);
    ptr_table_destroy(large);
}

TEST(PtrTableDeath, ClearingABadSlotAborts)
{
    EXPECT_DEATH(
        {
            ptr_table* table = ptr_table_create(7, hash_text, equal_text, nullptr);
            void* outside = nullptr;
            ptr_table_clear_slot(table, &outside);
        },
        "");
    // Slot 3 lies inside the array, but the table is empty, so there is no element to clear.
    EXPECT_DEATH(
        {
            ptr_table* table = ptr_table_create(7, hash_text, equal_text, nullptr);
            ptr_table_clear_slot(table, &table->slots[3]);
        },
        "");
}

TEST(PtrTable, ClearSlotDeletesTheElement)
{
    deleted.clear();
    ptr_table* table = ptr_table_create(7, hash_text, equal_text, record_delete);
    insert(table, "gone");
    void** slot = ptr_table_slot(table, "gone", PTR_TABLE_NO_INSERT);
    ptr_table_clear_slot(table, slot);
    EXPECT_EQ(*slot, PTR_TABLE_DELETED);
    EXPECT_EQ(deleted, std::vector<std::string>{"gone"});
    EXPECT_EQ(ptr_table_count(table), 0u);
    ptr_table_destroy(table);
}

TEST(PtrTable, CallerAllocators)
{
    static int arrays = 0;
    // The counter travels through the allocator argument, so the lambda needs no capture. Growth
    // uses the same allocator, which makes rebuilds countable too.
    ptr_table* table = ptr_table_create_with_arg(
        10, hash_text, equal_text, nullptr, &arrays,
        [](void* arg, std::size_t count, std::size_t size) -> void* {
            ++*static_cast<int*>(arg);
            return std::calloc(count, size);
        },
        [](void*, void* block) { std::free(block); });
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(arrays, 2) << "record and array";
    for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        insert(table, text);
    EXPECT_EQ(arrays, 2) << "13 slots hold 10";
    // Ten elements give 10 x 4 = 40 against 13 x 3 = 39, so the eleventh needs a new array.
    insert(table, "k");
    EXPECT_EQ(arrays, 3);
    EXPECT_EQ(ptr_table_capacity(table), 31u);
    ptr_table_destroy(table);

    ptr_table* failing = ptr_table_create_split_alloc(
        7, hash_text, equal_text, nullptr, std::calloc, [](std::size_t, std::size_t) -> void* { return nullptr; },
        std::free);
    EXPECT_EQ(failing, nullptr);
    ptr_table* plain = ptr_table_try_create(7, hash_text, equal_text, nullptr);
    ASSERT_NE(plain, nullptr);
    ptr_table_destroy(plain);
}

TEST(HashFunctions, StringAndIdentity)
{
    EXPECT_EQ(string_hash(""), 0u);
    // Each byte computes hash x 67 + byte - 113 modulo 2^32. "a" gives 97 - 113 = -16, which wraps
    // to 4294967280; "ab" gives -16 x 67 - 15 = -1087, or 4294966209.
    EXPECT_EQ(string_hash("a"), 4294967280u);
    EXPECT_EQ(string_hash("ab"), (97u - 113u) * 67u + 98u - 113u);
    int x = 0, y = 0;
    EXPECT_EQ(ptr_identity_hash(&x), ptr_identity_hash(&x));
    EXPECT_NE(ptr_identity_hash(&x), ptr_identity_hash(&y));
    EXPECT_TRUE(ptr_identity_equal(&x, &x));
    EXPECT_FALSE(ptr_identity_equal(&x, &y));
}

TEST(HashFunctions, JenkinsCoversEveryByteAndTheLength)
{
    const unsigned char bytes[40] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    for (std::size_t length = 0; length <= 30; ++length) {
        std::uint32_t hash = jenkins_hash_bytes(bytes, length, 0);
        EXPECT_EQ(hash, jenkins_hash_bytes(bytes, length, 0));
        EXPECT_NE(hash, jenkins_hash_bytes(bytes, length, 1)) << length;
        EXPECT_NE(hash, jenkins_hash_bytes(bytes, length + 1, 0)) << length;
        for (std::size_t i = 0; i < length; ++i) {
            unsigned char changed[40];
            std::memcpy(changed, bytes, sizeof bytes);
            // Flips one bit in a value of at most 40, so the byte is sure to change: 1 becomes 65.
            changed[i] ^= 0x40;
            EXPECT_NE(hash, jenkins_hash_bytes(changed, length, 0)) << length << " byte " << i;
        }
    }
}
