/*
 * Checks an ordered map that takes its comparison function at construction and owns the values
 * given to insert as raw pointers. A walk starts at minimum and passes the key of the node just
 * visited to successor until that returns null, which is what keys_in_order does. The count of
 * living values in counted shows when the map deletes one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diagnostics/splay_map.h"

namespace {

// The keys in these tests lie between 1 and 200000, so the difference cannot overflow an int.
int compare_ints(int a, int b) { return a - b; }

// Counts the values alive, so the test sees what the map deletes.
struct counted {
    explicit counted(int v) : value(v) { alive++; }
    ~counted() { alive--; }
    int value;
    static int alive;
};
int counted::alive = 0;

std::vector<int> keys_in_order(splay_map<int, counted>& map)
{
    std::vector<int> keys;
    for (auto* node = map.minimum(); node; node = map.successor(node->key))
        keys.push_back(node->key);
    return keys;
}

TEST(SplayMap, VisitsKeysInOrderWhateverTheInsertionOrder)
{
    splay_map<int, counted> map(compare_ints);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.minimum(), nullptr);
    EXPECT_EQ(map.successor(3), nullptr);
    for (int key : {17, 3, 10, 25, 1, 16, 4})
        map.insert(key, new counted(key * 2));
    EXPECT_EQ(keys_in_order(map), (std::vector<int>{1, 3, 4, 10, 16, 17, 25}));
    ASSERT_NE(map.lookup(16), nullptr);
    EXPECT_EQ(map.lookup(16)->value, 32);
    EXPECT_EQ(map.lookup(5), nullptr);
}

TEST(SplayMap, SuccessorOfAbsentKeyIsTheNextGreaterOne)
{
    splay_map<int, counted> map(compare_ints);
    for (int key : {10, 20, 30})
        map.insert(key, new counted(key));
    EXPECT_EQ(map.successor(5)->key, 10);
    EXPECT_EQ(map.successor(10)->key, 20);
    EXPECT_EQ(map.successor(25)->key, 30);
    EXPECT_EQ(map.successor(30), nullptr);
    EXPECT_EQ(map.successor(31), nullptr);
}

TEST(SplayMap, ReplacingAKeyDeletesTheOldValueAndDestructionDeletesTheRest)
{
    {
        splay_map<int, counted> map(compare_ints);
        map.insert(1, new counted(1));
        map.insert(2, new counted(2));
        // Three values were created but two stay alive, because the second insert of key 1 deletes
        // the first value.
        map.insert(1, new counted(100));
        EXPECT_EQ(counted::alive, 2);
        EXPECT_EQ(map.lookup(1)->value, 100);
    }
    EXPECT_EQ(counted::alive, 0);
}

TEST(SplayMap, DegenerateTreesOfManyKeysAreWalkedAndDestroyed)
{
    {
        splay_map<int, counted> map(compare_ints);
        // Ascending keys turn a splay tree into one long chain, each new root having the older
        // keys on its left. Walking or destroying 200000 nodes by recursion could exhaust the
        // stack.
        for (int key = 1; key <= 200000; key++)
            map.insert(key, new counted(key));
        int count = 0;
        for (auto* node = map.minimum(); node; node = map.successor(node->key))
            count++;
        EXPECT_EQ(count, 200000);
        EXPECT_EQ(map.lookup(1)->value, 1);
    }
    EXPECT_EQ(counted::alive, 0);
}

TEST(SplayMap, StringKeysCompareByContent)
{
    splay_map<const char*, counted> map([](const char* a, const char* b) { return std::strcmp(a, b); });
    char first[] = "b.c";
    map.insert(first, new counted(1));
    map.insert("a.c", new counted(2));
    // A second array with the same text has another address, so the lookup succeeds only if the
    // characters are compared.
    char same[] = "b.c";
    ASSERT_NE(map.lookup(same), nullptr);
    EXPECT_EQ(map.lookup(same)->value, 1);
    EXPECT_STREQ(map.minimum()->key, "a.c");
}

}  // namespace
