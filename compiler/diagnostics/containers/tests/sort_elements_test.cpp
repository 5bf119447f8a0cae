/*
 * Tests a qsort-style sort with a plain and a stable form, each also taking a caller's data
 * pointer. Small groups are sorted by fixed networks and larger inputs are halved and merged, so
 * some tests check exact comparison counts as well as the resulting order. Other tests vary the
 * element size and compare the results with the standard library's sorts.
 */
#include "containers/sort_elements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Shared by the tests that use compare_ints, so a test must reset it before it relies on the
// count.
int comparisons = 0;

int compare_ints(const void* a, const void* b)
{
    ++comparisons;
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    // Yields -1, 0 or 1 without a subtraction, which could overflow for distant values.
    return (x > y) - (x < y);
}

struct pair {
    int key;
    char tag;
};

int compare_keys(const void* a, const void* b)
{
    // Plain subtraction is enough here because the keys in these tests run from 0 to 4. The tag is
    // left out, so elements with equal keys can show whether their order was kept.
    return static_cast<const pair*>(a)->key - static_cast<const pair*>(b)->key;
}

// An element size that takes the byte-wise path.
struct odd {
    unsigned char bytes[13];
};

int compare_odd(const void* a, const void* b, void* data)
{
    ++*static_cast<int*>(data);
    return std::memcmp(a, b, sizeof(odd));
}

}  // namespace

TEST(SortElements, FewElementsNeedNoComparison)
{
    comparisons = 0;
    int one = 5;
    sort_elements(&one, 1, sizeof one, compare_ints);
    // A null base is accepted together with a count of zero.
    sort_elements(nullptr, 0, sizeof one, compare_ints);
    EXPECT_EQ(comparisons, 0);
}

TEST(SortElements, FiveElementsByTheNetwork)
{
    comparisons = 0;
    int values[] = {5, 4, 3, 2, 1};
    sort_elements(values, 5, sizeof(int), compare_ints);
    // A network makes the same comparisons whatever the order of the input, nine for five
    // elements.
    EXPECT_EQ(comparisons, 9);
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SortElements, SortedInputMergesWithOneComparisonEach)
{
    std::vector<int> values(100);
    // On ascending input the left half of each merge ends below the start of the right half, so
    // one comparison settles the merge.
    std::iota(values.begin(), values.end(), 0);
    comparisons = 0;
    sort_elements(values.data(), values.size(), sizeof(int), compare_ints);
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(values, expected);
    // The halving leaves groups of at most five for the networks; every other
    // comparison is one per merge.
    std::vector<std::size_t> groups;
    // Repeats the halving of the sort to predict its groups: 100 becomes 28 groups of three and 4
    // of four. That gives 31 merges + 28 x 3 + 4 x 5 = 135 comparisons. The lambda receives itself
    // as an argument because it cannot name itself.
    auto split = [&groups](auto&& self, std::size_t n) -> void {
        if (n <= 5) {
            groups.push_back(n);
            return;
        }
        self(self, n / 2);
        self(self, n - n / 2);
    };
    split(split, 100);
    const int network_comparisons[] = {0, 0, 1, 3, 5, 9};
    // Joining n groups into one takes n - 1 merges.
    int expected_comparisons = static_cast<int>(groups.size()) - 1;
    for (std::size_t group : groups)
        expected_comparisons += network_comparisons[group];
    EXPECT_EQ(comparisons, expected_comparisons);
}

TEST(SortElements, MatchesAReferenceSortForManySizes)
{
    std::mt19937 random(7);
    // The sizes lie on both sides of the five-element network limit and of 64, and include odd
    // counts that halve unevenly.
    for (std::size_t count : {2, 3, 4, 5, 6, 7, 10, 17, 64, 65, 66, 129, 1000}) {
        std::vector<int> values(count);
        for (auto& value : values)
            value = static_cast<int>(random() % 50);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        sort_elements(values.data(), count, sizeof(int), compare_ints);
        EXPECT_EQ(values, expected) << count;

        // Copies the sorted values backwards, so this second sort starts from descending input
        // with another element type.
        std::vector<long> wide(values.rbegin(), values.rend());
        sort_elements(wide.data(), count, sizeof(long), [](const void* a, const void* b) {
            long x = *static_cast<const long*>(a), y = *static_cast<const long*>(b);
            return (x > y) - (x < y);
        });
        EXPECT_TRUE(std::is_sorted(wide.begin(), wide.end())) << count;
    }
}

TEST(SortElements, OddElementSizesAndCallerData)
{
    std::mt19937 random(3);
    std::vector<odd> values(300);
    for (auto& value : values)
        for (auto& byte : value.bytes)
            byte = static_cast<unsigned char>(random());
    // The comparator reaches this counter only through the data pointer, so a nonzero count proves
    // the pointer was passed on.
    int calls = 0;
    sort_elements_with_data(values.data(), values.size(), sizeof(odd), compare_odd, &calls);
    EXPECT_GT(calls, 0);
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(std::memcmp(&values[i - 1], &values[i], sizeof(odd)), 0) << i;

    // Elements too large for the in-place network buffer.
    struct big {
        int key;
        char padding[300];
    };
    std::vector<big> bigs(40);
    // 17 and 40 share no factor, so the keys 0, 17, 34, 11 and so on take each value from 0 to 39
    // once, and sorted element i must hold key i.
    for (std::size_t i = 0; i < bigs.size(); ++i)
        bigs[i].key = static_cast<int>((i * 17) % 40);
    sort_elements(bigs.data(), bigs.size(), sizeof(big), [](const void* a, const void* b) {
        return static_cast<const big*>(a)->key - static_cast<const big*>(b)->key;
    });
    for (std::size_t i = 0; i < bigs.size(); ++i)
        EXPECT_EQ(bigs[i].key, static_cast<int>(i));
}

TEST(StableSortElements, KeepsTheOrderOfEqualElements)
{
    pair pairs[] = {{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}};
    stable_sort_elements(pairs, 4, sizeof(pair), compare_keys);
    std::string order;
    for (const auto& p : pairs)
        order += p.tag;
    EXPECT_EQ(order, "bdac");

    std::mt19937 random(11);
    std::vector<pair> many(500);
    // The remainder keeps the tag within 0 to 127, which fits a char whether or not char is
    // signed.
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {static_cast<int>(random() % 5), static_cast<char>(i % 128)};
    std::vector<std::pair<int, std::size_t>> expected;
    // Records the original positions before the sort changes the array. The reference sort
    // compares keys only, so the positions show the order that equal keys must keep.
    for (std::size_t i = 0; i < many.size(); ++i)
        expected.emplace_back(many[i].key, i);
    std::stable_sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    int calls = 0;
    stable_sort_elements_with_data(
        many.data(), many.size(), sizeof(pair),
        [](const void* a, const void* b, void* data) {
            ++*static_cast<int*>(data);
            return compare_keys(a, b);
        },
        &calls);
    for (std::size_t i = 0; i < many.size(); ++i) {
        EXPECT_EQ(many[i].key, expected[i].first);
        EXPECT_EQ(many[i].tag, static_cast<char>(expected[i].second % 128)) << i;
    }
}
