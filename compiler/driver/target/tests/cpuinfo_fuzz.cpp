// Processor descriptions of any content, in every detection mode.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "target/host_cpu_detect.h"

// Feeds the fuzzer's bytes to detect_local_cpu as an in-memory stream, once for each mode; the
// stream is reopened on each pass so that reading starts at the first byte again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<char> text(data, data + size);
    for (host_cpu_mode mode : {host_cpu_mode::arch, host_cpu_mode::cpu, host_cpu_mode::tune}) {
        std::FILE* stream = fmemopen(text.data(), text.size(), "r");
        if (stream == nullptr)
            return 0;
        std::free(detect_local_cpu(stream, mode));
        std::fclose(stream);
    }
    return 0;
}
