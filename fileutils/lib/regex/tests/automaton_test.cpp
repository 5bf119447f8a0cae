// Internal records: node sets, the state table and the shape of compiled
// automatons.
#include "automaton.h"
#include "fileutils/pattern.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace {

// Inserting one by one leaves the ordering and the removal of duplicates to node_set_insert, so
// the nodes may be listed in any order.
node_set set_of(std::initializer_list<node_index> nodes)
{
    node_set set;
    for (node_index n : nodes)
        node_set_insert(set, n);
    return set;
}

bool has_kind(const pattern_automaton& dfa, unsigned kind)
{
    for (const automaton_node& node : dfa.nodes)
        if (node.kind == kind)
            return true;
    return false;
}

}  // namespace

TEST(NodeSet, KeepsOrderAndUniqueness)
{
    node_set set = set_of({5, 1, 3, 5, 1});
    EXPECT_EQ(set.elements, (std::vector<node_index>{1, 3, 5}));
    // The result is a position counted from one, so that 0 can mean absent: 3 is at index 1 of {1,
    // 3, 5} and gives 2.
    EXPECT_EQ(node_set_contains(set, 3), 2);
    EXPECT_EQ(node_set_contains(set, 4), 0);
    node_set other = set_of({2, 3, 9});
    node_set joined;
    node_set_union(joined, set, other);
    EXPECT_EQ(joined.elements, (std::vector<node_index>{1, 2, 3, 5, 9}));
    node_set_merge(set, other);
    EXPECT_TRUE(node_set_equal(set, joined));
    node_set common;
    node_set_add_intersection(common, set_of({1, 2, 7}), set_of({2, 7, 8}));
    EXPECT_EQ(common.elements, (std::vector<node_index>{2, 7}));
    node_set_remove_at(common, 0);
    EXPECT_EQ(common.elements, (std::vector<node_index>{7}));
}

TEST(StateTable, EqualHashesStayApart)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "abcdef", REG_EXTENDED), 0);
    pattern_automaton& dfa = *buffer.automaton;
    // Same count and same sum of indexes: the same hash.
    automaton_state* first = state_acquire(dfa, set_of({1, 4}));
    automaton_state* second = state_acquire(dfa, set_of({2, 3}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->hash, second->hash);
    // Asking again for the same nodes returns the same state, so a pointer can stand for a set of
    // nodes; an empty set gives null.
    EXPECT_EQ(state_acquire(dfa, set_of({1, 4})), first);
    EXPECT_EQ(state_acquire(dfa, set_of({2, 3})), second);
    EXPECT_EQ(state_acquire(dfa, node_set{}), nullptr);
    pattern_free(&buffer);
}

TEST(CompiledShape, GroupsAndNoSubexpressions)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "(a)(b)", REG_EXTENDED | REG_NOSUB), 0);
    EXPECT_FALSE(has_kind(*buffer.automaton, TOK_GROUP_OPEN));
    EXPECT_FALSE(has_kind(*buffer.automaton, TOK_GROUP_CLOSE));
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "(a)(b)", REG_EXTENDED), 0);
    EXPECT_TRUE(has_kind(*buffer.automaton, TOK_GROUP_OPEN));
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "((a))", REG_EXTENDED), 0);
    EXPECT_EQ(buffer.re_nsub, 2u);
    // Both groups of "((a))" enclose the same text, so both entries lead to index 0, while re_nsub
    // still counts two.
    EXPECT_EQ(buffer.automaton->group_map, (std::vector<std::int64_t>{0, 0}));
    pattern_free(&buffer);
}

// The empty alternative lets the group, and then "\1", match nothing, so a match may begin at "b".
// The initial state must therefore hold that node before any byte is read.
TEST(CompiledShape, EmptyGroupLetsTheInitialStatePassTheBackReference)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "(a|)\\1b", REG_EXTENDED), 0);
    const pattern_automaton& dfa = *buffer.automaton;
    bool has_b = false;
    for (node_index n : dfa.init_state->nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        has_b |= node.kind == TOK_BYTE && node.operand.byte == 'b';
    }
    EXPECT_TRUE(has_b);
    pattern_free(&buffer);
}

TEST(CompiledShape, IntervalCopiesShareTheirSets)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "[ab]{3}", REG_EXTENDED), 0);
    const pattern_automaton& dfa = *buffer.automaton;
    int sets = 0;
    int copies = 0;
    for (const automaton_node& node : dfa.nodes) {
        if (node.kind != TOK_BYTE_SET)
            continue;
        ++sets;
        copies += node.duplicated;
        // nodes[0] serves as the reference, which relies on a set node being at index 0. The three
        // nodes share one stored set, and two of them are marked as copies.
        EXPECT_EQ(node.operand.bytes, dfa.nodes[0].operand.bytes);
    }
    EXPECT_EQ(sets, 3);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(dfa.byte_set_store.size(), 1u);
    pattern_free(&buffer);
}

TEST(CompiledShape, Utf8Simplification)
{
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "the C.UTF-8 locale is not available";
    pattern_buffer buffer{};
    // Nothing in this pattern needs a decoded character, so it is matched byte by byte even in a
    // UTF-8 locale, with the dot turned into TOK_ANY_UTF8. The word anchor in "\<a" rules that
    // out, because word tests need whole characters.
    ASSERT_EQ(pattern_compile(&buffer, "^a.", REG_EXTENDED), 0);
    EXPECT_EQ(buffer.automaton->max_char_bytes, 1);
    EXPECT_TRUE(has_kind(*buffer.automaton, TOK_ANY_UTF8));
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "\\<a", REG_EXTENDED), 0);
    EXPECT_GT(buffer.automaton->max_char_bytes, 1);
    EXPECT_TRUE(buffer.automaton->word_ops_used);
    // A word boundary after a multibyte character: the transition depends
    // on the character, so the states use the two-part table.
    match_span span;
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    ASSERT_EQ(pattern_exec(&buffer,
                           "\xc3\xa9"
                           "a a",
                           1, &span, 0),
              0);
    // Offsets count bytes: the accented letter takes 0 and 1, "a" takes 2 and the space 3. The "a"
    // at 2 follows a word character, so the match starts at 4.
    EXPECT_EQ(span.start, 4);
    bool two_part = false;
    for (const state_bucket& bucket : buffer.automaton->state_table)
        for (const automaton_state* state : bucket.states)
            two_part |= state->word_transitions != nullptr;
    EXPECT_TRUE(two_part);
    pattern_free(&buffer);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}
