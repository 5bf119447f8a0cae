// The printer on its own: chunks handed to the sink, the growable text, and
// trees built by hand, including malformed ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/demangle.h"

namespace {

// Runs the printer through its callback and allocating entries, both on mangled strings and on
// small node trees kept on the stack. The recorder stores each chunk separately, so a test can
// check how the text was cut as well as what it says; the record function is the sink and finds
// its recorder through the opaque pointer. Hand-built trees reach shapes such as loops and lone
// helper nodes, which must end in an error result.
struct recorded_chunks {
    std::vector<std::string> chunks;
    std::string text() const
    {
        std::string all;
        for (const std::string& chunk : chunks)
            all += chunk;
        return all;
    }
};

void record(const char* text, std::size_t length, void* opaque)
{
    // The length leaves out the terminator, so this reads the byte just after the counted text.
    EXPECT_EQ(text[length], '\0') << "chunks are NUL-terminated";
    static_cast<recorded_chunks*>(opaque)->chunks.emplace_back(text, length);
}

// Takes the length of the name alone, unlike the helper of the same name in the entry tests, which
// takes the total: 255 gives an input of 260 characters.
std::string mangled_name_of_length(std::size_t length)
{
    return "_Z" + std::to_string(length) + std::string(length, 'a');
}

TEST(DemanglePrinting, SinkReceivesChunksOfAtMost255Bytes)
{
    recorded_chunks exact;
    ASSERT_EQ(demangle_symbol_callback(mangled_name_of_length(255).c_str(), 0, record, &exact), 1);
    // A text that exactly fills a chunk must not be followed by an empty second one.
    ASSERT_EQ(exact.chunks.size(), 1u);
    EXPECT_EQ(exact.chunks[0].size(), 255u);

    recorded_chunks over;
    ASSERT_EQ(demangle_symbol_callback(mangled_name_of_length(256).c_str(), 0, record, &over), 1);
    ASSERT_EQ(over.chunks.size(), 2u);
    EXPECT_EQ(over.chunks[0].size(), 255u);
    EXPECT_EQ(over.chunks[1].size(), 1u);
    EXPECT_EQ(over.text(), std::string(256, 'a'));
}

TEST(DemanglePrinting, SinkIsCalledOnceWithNothingWhenNothingPrints)
{
    // Value-initialisation leaves the list without an element, so it is a valid tree that prints
    // no text.
    demangle_node empty_list{};
    empty_list.kind = DN_TEMPLATE_ARGUMENT_LIST;
    recorded_chunks chunks;
    // Printing nothing counts as success, and the sink still gets one empty chunk.
    EXPECT_EQ(print_tree_callback(0, &empty_list, record, &chunks), 1);
    ASSERT_EQ(chunks.chunks.size(), 1u);
    EXPECT_EQ(chunks.chunks[0], "");
}

TEST(DemanglePrinting, EmptyPackAfterASeparatorAtTheBufferEndLeavesNoComma)
{
    // "f<" and the name stage the ", " before the empty pack at 254 and 255.
    for (std::size_t length : {251u, 252u, 253u, 254u}) {
        const std::string mangled = "_Z1fI" + std::to_string(length) + std::string(length, 'a') + "JEEvv";
        recorded_chunks chunks;
        ASSERT_EQ(demangle_symbol_callback(mangled.c_str(), 0, record, &chunks), 1) << length;
        EXPECT_EQ(chunks.text(), "f<" + std::string(length, 'a') + ">") << length;
    }
}

TEST(DemanglePrinting, AllocatingEntryAgreesWithTheSink)
{
    for (const char* mangled : {"_Z1fv", "_ZNSsC1Ev", "_ZZ1fvENKUlvE_clEv"}) {
        recorded_chunks chunks;
        ASSERT_EQ(demangle_symbol_callback(mangled, DEMANGLE_SHOW_PARAMETERS, record, &chunks), 1);
        char* text = demangle_symbol(mangled, DEMANGLE_SHOW_PARAMETERS);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(chunks.text(), text);
        std::free(text);
    }
}

TEST(DemanglePrinting, GrowableTextDoublesItsCapacity)
{
    growable_text text{nullptr, 0, 0, false};
    growable_text_append("abc", 3, &text);
    // Three characters and the terminator fill 4 bytes exactly.
    EXPECT_EQ(text.capacity, 4u);
    growable_text_append("defgh", 5, &text);
    // Eight characters and the terminator need 9 bytes, so the capacity doubles past 8 to 16.
    EXPECT_EQ(text.capacity, 16u);
    // Appending nothing must leave both the text and its terminator as they were.
    growable_text_append("", 0, &text);
    EXPECT_STREQ(text.text, "abcdefgh");
    EXPECT_EQ(text.length, 8u);
    EXPECT_FALSE(text.allocation_failed);
    std::free(text.text);
}

TEST(DemanglePrinting, PrintTreeStartsFromThePowerOfTwoOfTheEstimate)
{
    demangle_node name;
    ASSERT_EQ(fill_name_node(&name, "abcdef", 6), 1);
    std::size_t capacity = 0;
    char* text = print_tree(0, &name, 5, &capacity);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abcdef");
    // The estimate of 5 rounds up to 8, and the six letters with their terminator fit in that
    // without growing.
    EXPECT_EQ(capacity, 8u);
    std::free(text);

    demangle_node fixed{};
    // This kind needs a child to print and has none here, so the call returns null and resets the
    // capacity left at 8 by the call above.
    fixed.kind = DN_FIXED_TYPE;
    EXPECT_EQ(print_tree(0, &fixed, 5, &capacity), nullptr);
    EXPECT_EQ(capacity, 0u) << "a printing error";
}

TEST(DemanglePrinting, HandBuiltNodes)
{
    demangle_node name;
    demangle_node node;
    EXPECT_EQ(fill_name_node(nullptr, "a", 1), 0);
    EXPECT_EQ(fill_name_node(&name, nullptr, 1), 0);
    EXPECT_EQ(fill_name_node(&name, "a", 0), 0);
    EXPECT_EQ(fill_name_node(&name, "a", -1), 0);
    ASSERT_EQ(fill_name_node(&name, "A", 1), 1);
    EXPECT_EQ(fill_vendor_operator_node(&node, -1, &name), 0);
    EXPECT_EQ(fill_vendor_operator_node(&node, 1, nullptr), 0);
    // Constructor kinds run from 1 to 5, so 0 and 6 probe both sides of the range.
    EXPECT_EQ(fill_ctor_node(&node, 0, &name), 0);
    EXPECT_EQ(fill_ctor_node(&node, 6, &name), 0);
    EXPECT_EQ(fill_dtor_node(&node, 1, nullptr), 0);

    std::size_t capacity = 0;
    struct built {
        int (*fill)(demangle_node*, int, demangle_node*);
        int number;
        const char* expected;
    };
    // The three fill functions share one signature, so a table can drive them. The number is
    // stored in the node but does not appear in any of the expected texts.
    for (const built& b : {built{fill_vendor_operator_node, 1, "operator A"}, built{fill_ctor_node, 5, "A"},
                           built{fill_dtor_node, 4, "~A"}}) {
        ASSERT_EQ(b.fill(&node, b.number, &name), 1);
        char* text = print_tree(0, &node, 0, &capacity);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, b.expected);
        std::free(text);
    }
}

TEST(DemanglePrinting, LoopsDepthAndUnprintableKindsAreErrors)
{
    demangle_node name;
    ASSERT_EQ(fill_name_node(&name, "A", 1), 1);

    demangle_node loop{};
    loop.kind = DN_QUALIFIED_NAME;
    // The node is its own left child, so a printer that simply followed the links would never
    // return.
    loop.u.pair.left = &loop;
    loop.u.pair.right = &name;
    recorded_chunks chunks;
    EXPECT_EQ(print_tree_callback(0, &loop, record, &chunks), 0);
    EXPECT_EQ(chunks.chunks.size(), 1u) << "the staged text is still flushed";

    std::vector<demangle_node> chain(DEMANGLE_MAX_PRINT_DEPTH + 1);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i].kind = DN_POINTER;
        // Each pointer leads to the next and the last one to the name.
        chain[i].u.pair.left = i + 1 < chain.size() ? &chain[i + 1] : &name;
        chain[i].u.pair.right = nullptr;  // value-initialising the union clears only its first member
    }
    EXPECT_EQ(print_tree_callback(0, &chain[0], record, &chunks), 0) << "deeper than the limit";
    // Starting two nodes in leaves DEMANGLE_MAX_PRINT_DEPTH - 1 pointers and the name, which
    // together just reach the limit.
    EXPECT_EQ(print_tree_callback(0, &chain[2], record, &chunks), 1) << "within the limit";

    // Both children are set, so the failure comes from the kind standing alone at the root and not
    // from a missing child.
    for (demangle_node_kind kind : {DN_FIXED_TYPE, DN_CAST, DN_OPERAND_PAIR, DN_TERNARY_FIRST, DN_TERNARY_SECOND}) {
        demangle_node lone{};
        lone.kind = kind;
        lone.u.pair.left = &name;
        lone.u.pair.right = &name;
        EXPECT_EQ(print_tree_callback(0, &lone, record, &chunks), 0) << kind;
    }
    demangle_node scope{};
    scope.kind = DN_DEFAULT_ARGUMENT;
    scope.u.numbered.sub = &name;
    EXPECT_EQ(print_tree_callback(0, &scope, record, &chunks), 0);

    demangle_node param{};
    param.kind = DN_TEMPLATE_PARAM;
    EXPECT_EQ(print_tree_callback(0, &param, record, &chunks), 0) << "no template in scope";
    EXPECT_EQ(print_tree_callback(0, nullptr, record, &chunks), 0);
}

// Entry 0 has no digits, and later entries are written in base 36 as entry minus one: 1 gives S0_,
// 11 gives SA_ and 37 gives S10_.
std::string substitution(int entry)
{
    if (entry == 0)
        return "S_";
    std::string digits;
    // The check for empty digits lets an id of 0 still produce one digit.
    for (int id = entry - 1; id > 0 || digits.empty(); id /= 36)
        digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[id % 36]);
    return "S" + digits + "_";
}

TEST(DemanglePrinting, SubstitutionsThatMultiplyEndInAnErrorNotAHang)
{
    // Entries: 0 A, 1 B, 2 B<A, A>, then each parameter B<previous, previous>:
    // the text doubles per parameter.
    std::string mangled = "_Z1f1A1BIS_S_E";
    // S0_ names B, and each round adds one parameter that becomes the next entry, so the following
    // round can refer to it. After 58 rounds the last type would contain about 2 to the 58th times
    // the first one's text.
    for (int entry = 2; entry < 60; ++entry)
        mangled += "S0_I" + substitution(entry) + substitution(entry) + "E";
    // The input is only 698 characters, so the null result below cannot come from the input length
    // limit.
    ASSERT_LE(mangled.size(), 1024u);
    EXPECT_EQ(demangle_symbol(mangled.c_str(), DEMANGLE_SHOW_PARAMETERS), nullptr);

    // One round of the same pattern still demangles, so it is the growth that fails and not the
    // construction.
    char* small = demangle_symbol("_Z1f1A1BIS_S_ES0_IS1_S1_E", DEMANGLE_SHOW_PARAMETERS);
    ASSERT_NE(small, nullptr);
    EXPECT_STREQ(small, "f(A, B<A, A>, B<B<A, A>, B<A, A> >)");
    std::free(small);
}

}  // namespace
