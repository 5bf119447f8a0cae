// The generated tables: their sizes, end rows and sample rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "target/aarch64_tables.h"

namespace {

// Checks the generated tables against fixed sizes, sample rows and the relations between tables
// that the lookups rely on. Rows are counted up to the null name, so an early end row shows up as
// a wrong size.
template <typename Row>
std::size_t rows(const Row* table)
{
    std::size_t count = 0;
    while (table[count].name != nullptr)
        ++count;
    return count;
}

const core_entry& core_named(const char* name)
{
    for (const core_entry* row = aarch64_cores; row->name != nullptr; ++row)
        if (std::strcmp(row->name, name) == 0)
            return *row;
    // An absent name fails the test but still returns a valid row, so the caller's remaining
    // checks can run.
    ADD_FAILURE() << name;
    return aarch64_cores[0];
}

TEST(AArch64Tables, SizesAndEndRows)
{
    EXPECT_EQ(rows(aarch64_extensions), 36u);
    EXPECT_EQ(rows(aarch64_cores), 70u);
    EXPECT_EQ(rows(aarch64_architectures), 14u);
    // Index 14 is the end row, whose number repeats the count of architectures.
    EXPECT_EQ(aarch64_architectures[14].number, 14u);
    // The rewrite table: the 70 processors, then "generic", then the end row.
    ASSERT_EQ(rows(aarch64_cpu_rewrites), 71u);
    // Rows 70 and 71 exist only when the size above is right, which is why that check is an ASSERT
    // and stops the test.
    EXPECT_STREQ(aarch64_cpu_rewrites[70].name, "generic");
    EXPECT_EQ(aarch64_cpu_rewrites[70].arch_number, 0u);
    // Bit 36, ISA_ARMV8A, together with bits 0 and 1.
    EXPECT_EQ(aarch64_cpu_rewrites[70].flags, 0x1000000003u);
    EXPECT_EQ(aarch64_cpu_rewrites[71].arch_number, 14u);
}

TEST(AArch64Tables, ExtensionRows)
{
    // A row's position equals its bit number, so the order of the table fixes the flag values.
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(aarch64_extensions[i].canonical_flag, isa_flags{1} << i) << aarch64_extensions[i].name;
    const extension_entry& fp16 = aarch64_extensions[4];
    EXPECT_STREQ(fp16.name, "fp16");
    // Adding sets bits 0 and 4, while the removal set below has bit 4 but not bit 0: what fp16
    // needs stays when it is removed.
    EXPECT_EQ(fp16.flags_on, 0x11u);
    EXPECT_EQ(fp16.flags_off, 0x33e06010u);
    EXPECT_STREQ(fp16.feature_words, "fphp asimdhp");
    EXPECT_STREQ(aarch64_extensions[10].feature_words, "aes pmull sha1 sha2");
    EXPECT_EQ(aarch64_extensions[21].flags_on, 0x204013u);
    // Six extensions have no kernel feature word.
    int undetectable = 0;
    for (std::size_t i = 0; i < 36; ++i)
        undetectable += aarch64_extensions[i].feature_words == nullptr;
    EXPECT_EQ(undetectable, 6);
    EXPECT_EQ(aarch64_extensions[15].feature_words, nullptr);
    EXPECT_STREQ(aarch64_extensions[35].name, "cssc");
}

TEST(AArch64Tables, ArchitectureAndCoreRows)
{
    EXPECT_STREQ(aarch64_architectures[0].id, "8A");
    EXPECT_STREQ(aarch64_architectures[9].name, "armv8-r");
    // Bit 45, ISA_ARMV8R, is part of this value; aarch64_extension_string tests it to decide
    // whether crc is always written.
    EXPECT_EQ(aarch64_architectures[9].flags, 0x21f1800020efu);
    EXPECT_STREQ(aarch64_architectures[13].name, "armv9.3-a");
    EXPECT_EQ(aarch64_architectures[13].flags, 0x3dff5c83c60ffu);

    const core_entry& t88p1 = core_named("thunderxt88p1");
    EXPECT_EQ(t88p1.implementer, 0x43u);
    EXPECT_EQ(t88p1.part, 0xa1u);
    EXPECT_EQ(t88p1.variant, 0);
    EXPECT_EQ(core_named("thunderxt88").variant, CORE_ANY_VARIANT);
    // Decimal 10, which a description would give as 0xa.
    EXPECT_EQ(core_named("thunderx3t110").variant, 10);
    // 0xd0b << 12 | 0xd05, the packed form that find_pair compares.
    EXPECT_EQ(core_named("cortex-a76.cortex-a55").part, 0xd0bd05u);
    // Two 12-bit parts reach at most 0xffffff, so find_pair can never select this row.
    EXPECT_EQ(core_named("neoverse-512tvb").part, 0xffffffffu);
    EXPECT_STREQ(core_named("cortex-r82").arch_id, "8R");
    EXPECT_EQ(core_named("demeter").flags, 0x43f1ca3fe0ffu);

    // Every processor's rewrite row names the architecture of its core row.
    for (std::size_t i = 0; i < 70; ++i) {
        // Both tables have to keep the same row order, since they are compared index by index.
        EXPECT_STREQ(aarch64_cpu_rewrites[i].name, aarch64_cores[i].name);
        EXPECT_EQ(aarch64_cpu_rewrites[i].flags, aarch64_cores[i].flags);
        EXPECT_STREQ(aarch64_architectures[aarch64_cpu_rewrites[i].arch_number].id, aarch64_cores[i].arch_id);
    }
}

}  // namespace
