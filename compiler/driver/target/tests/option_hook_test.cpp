// The target's option hook on decoded command-line options.
#include <gtest/gtest.h>

#include <memory>

#include "driver/target_hooks.h"
#include "options/decoded_option.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "options/target_option_hooks.h"
#include "target/aarch64_options.h"

namespace {

// Passes option texts through the real decoder and then the AArch64 hook, and checks what the hook
// leaves in the option values and in the global aarch64_isa. The value structures belong to the
// fixture and are new for each test, while aarch64_isa outlives a test and is cleared in SetUp.
// The last test also stores feature flags directly, to see how they combine with a switch given
// earlier.
class AArch64OptionHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The obstack lasts for the whole process but SetUp runs before each test, so it is
        // created just once.
        if (!option_obstack_ready())
            init_option_obstack();
        aarch64_isa = {};
    }

    // Decodes one option as the command line gives it and hands it to the hook.
    void handle(const char* text)
    {
        const char* elements[] = {text, nullptr};
        decoded_option decoded{};
        decode_cmdline_option(elements, OPTF_TARGET | OPTF_DRIVER, &decoded);
        // A failed assertion returns from handle only; the calling test carries on with its next
        // line.
        ASSERT_EQ(decoded.errors, 0u) << text;
        EXPECT_TRUE(aarch64_target_option_handler(values.get(), was_set.get(), &decoded, 0)) << text;
    }

    std::unique_ptr<option_values> values = std::make_unique<option_values>();
    std::unique_ptr<option_values> was_set = std::make_unique<option_values>();
};

TEST_F(AArch64OptionHook, IsTheTargetHookOfTheOptionMachinery)
{
    ASSERT_NE(target_hooks.compute_multilib, nullptr);
    EXPECT_EQ(option_target.handle_option, aarch64_target_option_handler);
}

TEST_F(AArch64OptionHook, RecordsProcessorTexts)
{
    // Upper case in the -march= text is folded on the way: ARMv8.2-A+Crc is stored as
    // armv8.2-a+crc.
    handle("-march=ARMv8.2-A+Crc");
    handle("-mcpu=cortex-a53+nofp");
    handle("-mtune=native");
    EXPECT_STREQ(values->x_march, "armv8.2-a+crc");
    EXPECT_STREQ(values->x_mcpu, "cortex-a53+nofp");
    EXPECT_STREQ(values->x_mtune, "native");
    // Bad names are not the hook's business: it records them as given.
    handle("-march=nonsense+nothing");
    EXPECT_STREQ(values->x_march, "nonsense+nothing");
}

TEST_F(AArch64OptionHook, Switches)
{
    handle("-mstrict-align");
    EXPECT_EQ(values->x_target_flags, AARCH64_STRICT_ALIGN);
    handle("-mno-strict-align");
    EXPECT_EQ(values->x_target_flags, 0);
    handle("-mfix-cortex-a53-835769");
    EXPECT_EQ(values->x_mfix_cortex_a53_835769, 1);
    handle("-mno-fix-cortex-a53-835769");
    EXPECT_EQ(values->x_mfix_cortex_a53_835769, 0);
    handle("-momit-leaf-frame-pointer");
    handle("-moutline-atomics");
    EXPECT_EQ(values->x_momit_leaf_frame_pointer, 1);
    EXPECT_EQ(values->x_moutline_atomics, 1);
    handle("-mno-outline-atomics");
    EXPECT_EQ(values->x_moutline_atomics, 0);
    // Other target options are left alone.
    values->x_target_flags = 0;
    handle("-mbig-endian");
    EXPECT_EQ(values->x_target_flags, 0);
}

TEST_F(AArch64OptionHook, GeneralRegistersOnlyDropsFloatingPointFeatures)
{
    // The switch clears 0x4093 from these flags, so the low part goes from 0xc0ff to 0x806c. Only
    // effective_flags changes; explicit_flags keeps what was stored.
    aarch64_store_isa_flags(values.get(), 0x700000c0ff);
    EXPECT_EQ(aarch64_isa.explicit_flags, 0x700000c0ffu);
    EXPECT_EQ(aarch64_isa.effective_flags, 0x700000c0ffu);
    handle("-mgeneral-regs-only");
    EXPECT_EQ(values->x_target_flags & AARCH64_GENERAL_REGS_ONLY, AARCH64_GENERAL_REGS_ONLY);
    EXPECT_EQ(aarch64_isa.explicit_flags, 0x700000c0ffu);
    EXPECT_EQ(aarch64_isa.effective_flags, 0x700000806cu);
    // Flags stored afterwards are filtered the same way.
    aarch64_store_isa_flags(values.get(), 0x1000000007);
    // Here 0x7 loses its two low bits and 0x4 stays, because the switch is still set in values.
    EXPECT_EQ(aarch64_isa.effective_flags, 0x1000000004u);
}

}  // namespace
