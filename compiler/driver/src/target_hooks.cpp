// The default target hooks of the driver.
#include "driver/target_hooks.h"

#include "options/target_option_hooks.h"
#include "target/aarch64_options.h"

namespace {

const char* keep_multilib_dir(const saved_switch* /*switches*/, std::size_t /*switch_count*/, const char* multilib_dir,
                              const char* /*defaults*/, const char* /*select*/, const char* /*matches*/,
                              const char* /*exclusions*/, const char* /*reuse*/)
{
    return multilib_dir;
}

heap_vector<const char*> no_option_values(int /*option_index*/, const char* /*prefix*/)
{
    return heap_vector<const char*>();
}

}  // namespace

const driver_target_hooks target_hooks = {keep_multilib_dir, no_option_values};

// The option machinery hands target-class options to the target's hook; it
// is in place before main, so before any option is decoded.
[[maybe_unused]] const bool target_option_hook_installed = [] {
    option_target.handle_option = aarch64_target_option_handler;
    return true;
}();
