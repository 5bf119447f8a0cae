/*
 * Compares byte strings at fixed offsets in the first bytes of a disk. One bounds-checked
 * comparison serves the file system table, the GPT header and the DOS boot signature. The
 * partition check also consults the file system check, because the boot signature alone is
 * ambiguous.
 */
#include "disk_signature.h"

#include <array>

namespace Galdren::Plattor {
namespace {

struct Signature {
    std::size_t offset;
    std::string_view bytes;
};

using namespace std::string_view_literals;

// Magic numbers of the file systems a whole disk may carry.
constexpr std::array file_system_signatures{
    Signature{0x438, "\x53\xEF"sv},          // ext2, ext3, ext4
    Signature{0, "XFSB"sv},                  // XFS
    Signature{0x10040, "_BHRfS_M"sv},        // btrfs
    Signature{0x400, "\x10\x20\xF5\xF2"sv},  // F2FS
    Signature{0, "hsqs"sv},                  // squashfs
    Signature{0, "LUKS\xBA\xBE"sv},          // LUKS container
    Signature{0x8001, "CD001"sv},            // ISO 9660
    Signature{3, "NTFS    "sv},              // NTFS
    Signature{3, "EXFAT   "sv},              // exFAT
    Signature{0x36, "FAT"sv},                // FAT12, FAT16
    Signature{0x52, "FAT32"sv},              // FAT32
    Signature{4096 - 10, "SWAPSPACE2"sv},    // swap, 4 KiB pages
    Signature{65536 - 10, "SWAPSPACE2"sv},   // swap, 64 KiB pages
};

bool matches(std::string_view head, const Signature& signature)
{
    // The length test must come first: substr throws when the offset lies past the end, and a head
    // that is too short counts as no match.
    return head.size() >= signature.offset + signature.bytes.size() &&
           head.substr(signature.offset, signature.bytes.size()) == signature.bytes;
}

bool has_gpt_header(std::string_view head, std::size_t logical_block_size)
{
    // The GPT header sits in the second logical block, at byte 512 or 4096 for the usual block
    // sizes.
    return matches(head, {logical_block_size, "EFI PART"sv});
}

bool has_dos_boot_signature(std::string_view head) { return matches(head, {510, "\x55\xAA"sv}); }

}  // namespace

bool has_file_system(std::string_view head)
{
    for (const Signature& signature : file_system_signatures) {
        if (matches(head, signature))
            return true;
    }
    return false;
}

bool has_partition_table(std::string_view head, std::size_t logical_block_size)
{
    // Offset 512 is tried as well, so a table written with 512-byte blocks is found on a disk that
    // reports 4096.
    if (has_gpt_header(head, logical_block_size) || has_gpt_header(head, 512))
        return true;
    // FAT and NTFS boot sectors carry the same 55 AA at byte 510, so a known file system overrules
    // it.
    return has_dos_boot_signature(head) && !has_file_system(head);
}

}  // namespace Galdren::Plattor
