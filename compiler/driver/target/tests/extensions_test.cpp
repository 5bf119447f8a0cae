// Extension modifiers and the shortest suffix for a set of flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "target/aarch64_extensions.h"
#include "target/aarch64_tables.h"

namespace {

std::string suffix(isa_flags flags, isa_flags default_flags)
{
    char* text = aarch64_extension_string(flags, default_flags);
    std::string result = text;
    std::free(text);
    return result;
}

TEST(AArch64Modifiers, AddAndRemove)
{
    struct Case {
        const char* text;
        isa_flags before;
        isa_flags after;
    } cases[] = {
        {"", 0x3, 0x3},
        {"+crc", 0x3, 0x7},
        {"+sve2", 0, 0x204013},      // sve2 brings sve, fp16, simd and fp
        {"+nofp", 0x7be05f97, 0x4},  // removing fp removes everything built on it
        {"+crc+nocrc+lse", 0x3, 0xb},
        {"+nosimd+simd", 0x13, 0x13},
        {"+crypto", 0x3, 0x703},
    };
    for (const Case& c : cases) {
        isa_flags flags = c.before;
        EXPECT_EQ(aarch64_parse_modifiers(c.text, &flags, nullptr), MODIFIER_OK) << c.text;
        EXPECT_EQ(flags, c.after) << c.text;
    }
}

TEST(AArch64Modifiers, MissingAndUnknown)
{
    for (const char* text : {"+no", "+", "+crc+", "++crc", "+crc+no"}) {
        isa_flags flags = 0;
        EXPECT_EQ(aarch64_parse_modifiers(text, &flags, nullptr), MODIFIER_MISSING) << text;
    }
    isa_flags flags = 0;
    char* name = nullptr;
    EXPECT_EQ(aarch64_parse_modifiers("+crc+nowibble+lse", &flags, &name), MODIFIER_UNKNOWN);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "wibble");
    std::free(name);
    EXPECT_EQ(flags, 0x4u) << "modifiers before the unknown one are applied, those after are not";
    // Names are matched by exact length: a prefix of a name is not the name.
    EXPECT_EQ(aarch64_parse_modifiers("+sve2-sm", &flags, nullptr), MODIFIER_UNKNOWN);
    EXPECT_EQ(aarch64_parse_modifiers("+fp16x", &flags, nullptr), MODIFIER_UNKNOWN);
    // "no" alone as the start of a name: "+node" removes "de", unknown.
    EXPECT_EQ(aarch64_parse_modifiers("+node", &flags, nullptr), MODIFIER_UNKNOWN);
}

TEST(AArch64ExtensionString, ShortestSuffix)
{
    const isa_flags armv8a = 0x1000000003;
    const isa_flags armv8r = 0x21f1800020ef;
    EXPECT_EQ(suffix(armv8a, armv8a), "");
    EXPECT_EQ(suffix(0x1000000007, armv8a), "+crc");
    // "crc" is in Armv8.2-A's defaults but still written out.
    EXPECT_EQ(suffix(0x700000004f, 0x700000004f), "+crc");
    // Armv8-R implies it silently.
    EXPECT_EQ(suffix(armv8r, armv8r), "");
    // aes and sha2 together are written as crypto.
    EXPECT_EQ(suffix(armv8a | 0x303, armv8a), "+crypto");
    EXPECT_EQ(suffix(armv8a | 0x103, armv8a), "+aes");
    // Detected flags without a default one: removals in table order.
    EXPECT_EQ(suffix(0x70f, 0x70000080ff), "+crc+crypto+nofp16+norcpc+nordma+nodotprod");
    // A removal that takes dependants with it writes only the root.
    EXPECT_EQ(suffix(0x0, armv8a | 0x10), "+nofp");
}

TEST(AArch64ExtensionString, SuffixRoundTrips)
{
    // Applying the suffix to the defaults gives back the wanted flags, for
    // sets closed under the "on" rules; extensions the kernel cannot report
    // are never removed.
    isa_flags detectable = 0;
    for (const extension_entry* row = aarch64_extensions; row->name != nullptr; ++row)
        if (row->feature_words != nullptr)
            detectable |= row->canonical_flag;
    const isa_flags defaults[] = {0x1000000003, 0x700000004f, 0x43f1803c60ff};
    const isa_flags wanted[] = {0x1000000007, 0x700000075f, 0x43f1ca3e60ff, 0x1000000000, 0x1000004013};
    for (isa_flags d : defaults)
        for (isa_flags w : wanted) {
            std::string text = suffix(w, d);
            isa_flags flags = d;
            ASSERT_EQ(aarch64_parse_modifiers(text.c_str(), &flags, nullptr), MODIFIER_OK) << text;
            EXPECT_EQ(flags & detectable, w & detectable) << std::hex << d << " -> " << w << ": " << text;
        }
}

TEST(AArch64Modifiers, Candidates)
{
    heap_vector<const char*> names;
    aarch64_extension_candidates(&names);
    ASSERT_EQ(names.length(), 36u);
    EXPECT_STREQ(names[0], "fp");
    EXPECT_STREQ(names[22], "sve2-sm4");
    EXPECT_STREQ(names[35], "cssc");
    names.release();
}

}  // namespace
