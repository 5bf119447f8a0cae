// Disk heads are outside input: any bytes, any length, any block size.
#include "disk_signature.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t block_size = std::size_t(data[0]) << 8 | data[1];
    const std::string_view head(reinterpret_cast<const char*>(data + 2), size - 2);
    const bool table = Galdren::Plattor::has_partition_table(head, block_size);
    const bool file_system = Galdren::Plattor::has_file_system(head);
    return table && file_system ? 0 : 0;
}
