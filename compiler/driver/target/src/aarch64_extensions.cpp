// Extension modifiers and the shortest modifier suffix for a set of flags.
#include "target/aarch64_extensions.h"

#include <cstring>
#include <string>

#include "support/alloc_or_exit.h"
#include "target/aarch64_tables.h"

namespace {

// Turns modifier text into feature flags and flags back into modifier text, both driven by the
// extension table. Parsing applies modifiers from left to right, so a later one can undo an
// earlier one. The reverse direction starts from the default flags, picks additions, then writes
// removals, tracking in one running set what the suffix implies so far.
bool all_in(isa_flags wanted, isa_flags flags) { return (flags & wanted) == wanted; }

// "crypto" stands for "aes" and "sha2" together.
isa_flags test_flags(const extension_entry& row)
{
    return std::strcmp(row.name, "crypto") == 0 ? ISA_AES | ISA_SHA2 : row.canonical_flag;
}

}  // namespace

// The first character of text is skipped unchecked, so it has to be the '+'. Null or empty text is
// fine and changes nothing; on an error, modifiers already applied stay in flags.
modifier_parse_result aarch64_parse_modifiers(const char* text, isa_flags* flags, char** unknown_name)
{
    while (text != nullptr && *text != '\0') {
        const char* modifier = text + 1;
        const char* next = std::strchr(modifier, '+');
        std::size_t length = next != nullptr ? static_cast<std::size_t>(next - modifier) : std::strlen(modifier);
        // "+nocrc" has length 5 and yields the name "crc"; a bare "+no" leaves length 0 and counts
        // as missing.
        bool removal = length >= 2 && std::strncmp(modifier, "no", 2) == 0;
        const char* name = removal ? modifier + 2 : modifier;
        std::size_t name_length = removal ? length - 2 : length;
        if (name_length == 0)
            return MODIFIER_MISSING;
        const extension_entry* row = find_named_row(aarch64_extensions, name, name_length);
        if (row == nullptr) {
            if (unknown_name != nullptr)
                *unknown_name = strndup_or_exit(name, name_length);
            return MODIFIER_UNKNOWN;
        }
        if (removal)
            *flags &= ~row->flags_off;
        else
            *flags |= row->flags_on;
        text = next;
    }
    return MODIFIER_OK;
}

void aarch64_extension_candidates(heap_vector<const char*>* candidates)
{
    for (const extension_entry* row = aarch64_extensions; row->name != nullptr; ++row)
        candidates->push(row->name);
}

char* aarch64_extension_string(isa_flags flags, isa_flags default_flags)
{
    isa_flags current = default_flags;
    // "crc" is always written out, except where Armv8-R implies it.
    isa_flags always_written = (default_flags & ISA_ARMV8R) != 0 ? isa_flags{0} : isa_flags{ISA_CRC};
    std::size_t count = 0;
    while (aarch64_extensions[count].name != nullptr)
        ++count;

    isa_flags added = 0;
    // Going backwards lets a later row cover earlier ones: row 21 turns on 0x204013, bits 0, 1, 4,
    // 14 and 21, so rows 0, 1, 4 and 14 are then skipped.
    for (std::size_t i = count; i-- > 0;) {
        const extension_entry& row = aarch64_extensions[i];
        isa_flags test = test_flags(row);
        if (!all_in(test, flags) || (current & test & ~always_written) != 0)
            continue;
        current |= row.flags_on;
        added |= row.canonical_flag;
    }

    std::string suffix;
    // Additions were chosen back to front but are written in table order.
    for (std::size_t i = 0; i < count; ++i)
        if ((added & aarch64_extensions[i].canonical_flag) != 0)
            suffix.append("+").append(aarch64_extensions[i].name);
    for (std::size_t i = 0; i < count; ++i) {
        const extension_entry& row = aarch64_extensions[i];
        // "crypto" counts as wanted whenever aes and sha2 are, as when adding:
        // removing it would take them away too.
        if (row.feature_words == nullptr || (current & row.canonical_flag) == 0 || all_in(test_flags(row), flags))
            continue;
        suffix.append("+no").append(row.name);
        // Clearing the whole removal set keeps dependent extensions from getting their own "+no":
        // removing fp16 also clears bits 13 and 14, among others.
        current &= ~row.flags_off;
    }
    return strdup_or_exit(suffix.c_str());
}
