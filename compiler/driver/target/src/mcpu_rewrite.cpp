// -mcpu= values rewritten as the -march= values the assembler understands.
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "target/aarch64_extensions.h"
#include "target/aarch64_options.h"
#include "target/aarch64_tables.h"

namespace {

// Rewrites a processor name with modifiers as an architecture name with modifiers. The processor's
// row gives an architecture number and flags, the user's modifiers change those flags, and
// aarch64_extension_string expresses the result relative to the architecture.
const arch_entry* find_arch(unsigned number)
{
    for (const arch_entry* row = aarch64_architectures; row->id != nullptr; ++row)
        if (row->number == number)
            return row;
    return nullptr;
}

}  // namespace

char* aarch64_canonical_mcpu(const char* value)
{
    const char* modifiers = std::strchr(value, '+');
    std::size_t name_length = modifiers != nullptr ? static_cast<std::size_t>(modifiers - value) : std::strlen(value);
    const cpu_arch_entry* cpu = find_named_row(aarch64_cpu_rewrites, value, name_length);
    const arch_entry* arch = cpu != nullptr ? find_arch(cpu->arch_number) : nullptr;
    // Covers both an unlisted name and an architecture number without a row. The code below uses
    // cpu and arch untested, so it relies on this call not returning.
    if (arch == nullptr)
        fatal_error(UNKNOWN_LOCATION, "unknown value %qs for %<-mcpu%>", value);
    isa_flags flags = cpu->flags;
    // An unknown modifier ends the parsing; the assembler sees what came before.
    aarch64_parse_modifiers(modifiers != nullptr ? modifiers : "", &flags, nullptr);
    // Comparing with the architecture's flags, not the processor's, writes out what the processor
    // has beyond its architecture.
    char* suffix = aarch64_extension_string(flags, arch->flags);
    char* result = concat_strings(arch->name, suffix, nullptr);
    std::free(suffix);
    return result;
}

const char* aarch64_rewrite_mcpu(int argc, const char** argv)
{
    if (argc == 0)
        internal_error("wrong number of arguments to %qs", "rewrite_mcpu");
    return aarch64_canonical_mcpu(argv[argc - 1]);
}
