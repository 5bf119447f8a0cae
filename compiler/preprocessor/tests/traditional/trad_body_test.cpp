/*
 * Checks how traditional macro bodies are stored, rendered and compared. A function-like body is a
 * row of blocks, each with a header, a piece of text and the number of the parameter that follows,
 * while an object-like body is plain text. The helpers build both forms by hand, and rendered()
 * turns either back into text for comparison.
 */
#include "traditional/trad_body.h"

#include "preprocessor/traditional.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A hand-made traditional body: text pieces, each followed by a parameter
// (1-based; 0 ends the body).
struct body_builder {
    std::vector<ident_node> nodes;
    std::vector<ident_node*> params;
    std::vector<std::string> names;
    // All blocks of one body together have to fit here. The alignment matches the block size,
    // which is a multiple of 8, so each header starts aligned too.
    alignas(8) unsigned char storage[512]{};
    macro_def macro{};

    explicit body_builder(std::vector<std::string> parameter_names) : names(std::move(parameter_names))
    {
        // Sized once before any address is taken: macro.params and the list behind it point into
        // these members, so a later growth of nodes would leave those pointers hanging.
        nodes.resize(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            nodes[i].entry.text = reinterpret_cast<const unsigned char*>(names[i].c_str());
            nodes[i].entry.length = static_cast<unsigned>(names[i].size());
            params.push_back(&nodes[i]);
        }
        macro.kind = MACRO_TEXT;
        macro.function_like = 1;
        macro.param_count = static_cast<std::uint16_t>(names.size());
        macro.params = params.data();
        macro.body.text = storage;
    }

    body_builder& block(const std::string& text, std::uint16_t arg_index)
    {
        // The count is in bytes, padding included, so it is also the offset of the next block. For
        // "(", " + " and ")" the blocks start at 0, 8 and 24, and the count ends at 32.
        unsigned char* at = storage + macro.count;
        write_trad_block_header(at, static_cast<std::uint32_t>(text.size()), arg_index);
        std::memcpy(at + TRAD_BLOCK_HEADER, text.data(), text.size());
        macro.count += static_cast<std::uint32_t>(trad_block_size(text.size()));
        return *this;
    }
};

// The body refers to the given text without a copy, and count is its plain length, since there are
// no blocks.
macro_def object_like(const char* text)
{
    macro_def macro{};
    macro.kind = MACRO_TEXT;
    macro.body.text = reinterpret_cast<const unsigned char*>(text);
    macro.count = static_cast<std::uint32_t>(std::strlen(text));
    return macro;
}

std::string rendered(const macro_def& macro)
{
    // The string gets exactly the announced length, so the check on end shows that the length and
    // the copy agree to the byte.
    std::string text(trad_replacement_length(&macro), '\0');
    unsigned char* end = trad_copy_replacement(&macro, reinterpret_cast<unsigned char*>(text.data()));
    EXPECT_EQ(end, reinterpret_cast<unsigned char*>(text.data()) + text.size());
    return text;
}

TEST(trad_body, blocks_are_padded_to_eight_bytes_after_their_header)
{
    EXPECT_EQ(trad_block_size(0), 8u);
    EXPECT_EQ(trad_block_size(2), 8u);
    // The header takes 6 bytes, so 2 bytes of text just fill 8 and a third one needs 16.
    EXPECT_EQ(trad_block_size(3), 16u);
}

TEST(trad_body, the_replacement_is_rendered_with_the_parameter_names)
{
    body_builder body({"a", "bee"});
    body.block("(", 1).block(" + ", 2).block(")", 0);
    EXPECT_EQ(rendered(body.macro), "(a + bee)");
    EXPECT_EQ(rendered(object_like("1 + 2")), "1 + 2");
}

TEST(trad_body, white_space_outside_quotes_does_not_make_definitions_differ)
{
    // A run of white space counts as one blank and a tab as a space, but only outside quotes. In
    // the third row the doubled space comes after the closing quote, so it does not count.
    struct row {
        const char* a;
        const char* b;
        bool differ;
    } rows[] = {
        {"1 +  2", "1\t+ 2", false},
        {"\"a  b\"", "\"a b\"", true},
        {"'x'  y", "'x' y", false},
        {"1 + 2", "1 + 3", true},
    };
    for (const row& r : rows) {
        const macro_def a = object_like(r.a);
        const macro_def b = object_like(r.b);
        EXPECT_EQ(trad_expansions_differ(&a, &b), r.differ) << r.a << " / " << r.b;
    }
}

TEST(trad_body, blocks_are_compared_in_order_by_parameter_and_canonical_text)
{
    body_builder first({"x"});
    first.block("[  ", 1).block("]", 0);
    body_builder spaced({"x"});
    spaced.block("[ ", 1).block("]", 0);
    body_builder other({"x"});
    other.block("[", 1).block("]", 0);
    body_builder no_param({"x"});
    no_param.block("[  x]", 0);
    EXPECT_FALSE(trad_expansions_differ(&first.macro, &spaced.macro));
    // White space of any length is alike, but some against none is a difference.
    EXPECT_TRUE(trad_expansions_differ(&first.macro, &other.macro));
    // Here x is plain text and not a parameter, so the bodies differ although both render as "[
    // x]".
    EXPECT_TRUE(trad_expansions_differ(&first.macro, &no_param.macro));

    // White space after a parameter is not merged with the white space before it.
    body_builder blank_after({"x"});
    blank_after.block("[ ", 1).block(" ]", 0);
    EXPECT_TRUE(trad_expansions_differ(&spaced.macro, &blank_after.macro));
}

}  // namespace
