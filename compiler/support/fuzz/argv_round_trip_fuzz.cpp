// Splitting any text, writing the arguments back and splitting again must
// give the same arguments.
#include "support/argv.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the splitter reads a terminated text
    char** first = argv_split(text.c_str());
    char* written = nullptr;
    std::size_t written_size = 0;
    std::FILE* stream = open_memstream(&written, &written_size);
    if (stream == nullptr || write_argv_quoted(first, stream) != 0)
        std::abort();
    std::fclose(stream);
    char** second = argv_split(written);
    int count = argv_count(first);
    if (argv_count(second) != count)
        std::abort();
    for (int i = 0; i < count; ++i)
        if (std::strcmp(first[i], second[i]) != 0)
            std::abort();
    argv_free(first);
    argv_free(second);
    std::free(written);
    return 0;
}
