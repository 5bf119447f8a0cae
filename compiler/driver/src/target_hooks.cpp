// The default target hooks of the driver.
#include "driver/target_hooks.h"

namespace {

const char* keep_multilib_dir(const saved_switch* /*switches*/, std::size_t /*switch_count*/,
                              const char* multilib_dir, const char* /*defaults*/, const char* /*select*/,
                              const char* /*matches*/, const char* /*exclusions*/, const char* /*reuse*/)
{
    return multilib_dir;
}

heap_vector<const char*> no_option_values(int /*option_index*/, const char* /*prefix*/)
{
    return heap_vector<const char*>();
}

}  // namespace

const driver_target_hooks target_hooks = {keep_multilib_dir, no_option_values};
