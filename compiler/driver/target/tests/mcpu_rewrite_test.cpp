// -mcpu= values rewritten as -march= values, and the specs-language function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diagnostics/diagnostic_engine.h"
#include "target/aarch64_options.h"

namespace {

// Compares the -march= text built from -mcpu= values with a table, then checks the specs-language
// function and the inputs that end the process. Ordinary values go through canonical, which copies
// the returned heap string before freeing it. The fatal cases use a fixture that sets up the
// diagnostic engine first, because EXPECT_EXIT matches what the engine prints and the exit code.
std::string canonical(const char* value)
{
    char* text = aarch64_canonical_mcpu(value);
    std::string result = text;
    std::free(text);
    return result;
}

TEST(AArch64McpuRewrite, Processors)
{
    // The result holds the processor's own defaults as well as the typed modifiers: cortex-a53
    // alone gives +crc, so +nocrc leads back to plain armv8-a, and +aes+sha2 on xgene1 is written
    // as +crypto.
    struct Case {
        const char* mcpu;
        const char* march;
    } cases[] = {
        {"cortex-a53", "armv8-a+crc"},
        {"cortex-a72", "armv8-a+crc"},
        {"generic", "armv8-a"},
        {"cortex-a76+nodotprod", "armv8.2-a+crc+fp16+rcpc"},
        {"neoverse-n1+sve", "armv8.2-a+crc+rcpc+dotprod+sve+profile"},
        {"cortex-x2", "armv9-a+crc+memtag+sve2-bitperm+i8mm+bf16"},
        {"thunderx", "armv8-a+crc+crypto"},
        {"xgene1", "armv8-a"},
        {"xgene1+aes+sha2", "armv8-a+crypto"},
        {"cortex-r82", "armv8-r"},
        {"cortex-a53+nocrc", "armv8-a"},
        {"cortex-a57.cortex-a53+crypto", "armv8-a+crc+crypto"},
        // An unknown or missing modifier ends the parsing; what came before counts.
        {"cortex-a53+lse+bogus+sve", "armv8-a+crc+lse"},
        {"cortex-a53+", "armv8-a+crc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canonical(c.mcpu), c.march) << c.mcpu;
}

TEST(AArch64McpuRewrite, SpecFunctionTakesTheLastValue)
{
    // The first value would give armv8-a+crc, so the expected text can only come from the second.
    const char* values[] = {"cortex-a53", "cortex-a76+nodotprod"};
    const char* result = aarch64_rewrite_mcpu(2, values);
    EXPECT_STREQ(result, "armv8.2-a+crc+fp16+rcpc");
    std::free(const_cast<char*>(result));
}

class AArch64McpuRewriteDeath : public ::testing::Test {
protected:
    void SetUp() override { diagnostic_engine_init(global_diagnostic_engine, 0); }
};

TEST_F(AArch64McpuRewriteDeath, UnknownProcessorIsFatal)
{
    // The message quotes the whole value, modifiers included. The pattern is a regular expression,
    // so the plus is escaped.
    EXPECT_EXIT(canonical("cortex-a99+crc"), ::testing::ExitedWithCode(1),
                "fatal error: unknown value 'cortex-a99\\+crc' for '-mcpu'");
    // The name must match whole.
    EXPECT_EXIT(canonical("cortex-a5"), ::testing::ExitedWithCode(1), "unknown value 'cortex-a5' for '-mcpu'");
    EXPECT_EXIT(canonical("+crc"), ::testing::ExitedWithCode(1), "unknown value '\\+crc' for '-mcpu'");
}

TEST_F(AArch64McpuRewriteDeath, NoArgumentIsAnInternalError)
{
    EXPECT_EXIT(aarch64_rewrite_mcpu(0, nullptr), ::testing::ExitedWithCode(4), "internal compiler error");
}

}  // namespace
