// Recognising partition tables and file systems by their on-disk signatures.
#pragma once

#include <cstddef>
#include <string_view>

namespace Galdren::Plattor {

// Bytes needed from the start of a disk for both checks.
constexpr std::size_t signature_window = 128 * 1024;

// A GUID or DOS partition table; a boot sector of a FAT or NTFS file system is not one.
bool has_partition_table(std::string_view head, std::size_t logical_block_size);

// A file system (or swap, or an encrypted container) that starts at the first byte.
bool has_file_system(std::string_view head);

}  // namespace Galdren::Plattor
