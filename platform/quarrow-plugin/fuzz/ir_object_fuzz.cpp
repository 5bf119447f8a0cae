// Reads the input as a link-time object of the stand-in plug-in.
#include "ir_object.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ir_parse_result parsed = parse_ir_object(text);
    if (parsed.ok != parsed.error.empty() || (!parsed.ok && (parsed.error_line < 1 || !parsed.symbols.empty())))
        std::abort();
    for (const ir_symbol& symbol : parsed.symbols)
        if (symbol.name.empty())
            std::abort();
    return 0;
}
