// Fails an internal check from two nested functions, before the diagnostic
// engine exists ("early") or with it set up ("engine").
#include <cstring>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/localization.h"

extern "C" [[gnu::noinline]] void probe_inner(int value) { TOV_INTERNAL_CHECK(value == 0); }

namespace probe_space {
// A linkage name that the trace shows demangled.
[[gnu::noinline]] void relay(int value)
{
    probe_inner(value);
    asm volatile("");
}
}  // namespace probe_space

extern "C" [[gnu::noinline]] void probe_outer(int value)
{
    probe_space::relay(value + 1);
    asm volatile("");  // keeps the call from becoming a tail call
}

int main(int argc, char** argv)
{
    program_name = "probe";
    if (argc > 1 && std::strcmp(argv[1], "engine") == 0) {
        init_localization();
        diagnostic_engine_init(global_diagnostic_engine, 0);
    }
    probe_outer(argc);
    return 0;
}
