// Demangles arbitrary input with several option sets; checks that the
// sink entry and the allocating entry agree.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/demangle.h"

namespace {

void append(const char* text, std::size_t length, void* opaque)
{
    static_cast<std::string*>(opaque)->append(text, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0] & 0x7F;
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    input = input.c_str();  // up to the first NUL

    char* text = demangle_symbol(input.c_str(), options);
    std::string streamed;
    const int printed = demangle_symbol_callback(input.c_str(), options, append, &streamed);
    if ((text != nullptr) != (printed == 1))
        std::abort();
    // Java names may spell a NUL byte: the text then ends there.
    if (text && std::strcmp(streamed.c_str(), text) != 0)
        std::abort();
    std::free(text);

    std::free(demangle_java_symbol(input.c_str()));
    mangled_ctor_kind(input.c_str());
    mangled_dtor_kind(input.c_str());
    return 0;
}
