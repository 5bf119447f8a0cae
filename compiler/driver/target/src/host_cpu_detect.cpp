// Identifies the processor the driver runs on from the kernel's processor
// description and turns it into an -march=, -mcpu= or -mtune= option.
#include "target/host_cpu_detect.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "diagnostics/diagnostic.h"
#include "driver/env_manager.h"
#include "support/concat.h"
#include "target/aarch64_extensions.h"
#include "target/aarch64_tables.h"

namespace {

// Reads the processor description line by line into a cpu_description, looks the collected numbers
// up in the core table and builds the option text. host_detect_local_cpu picks the mode and opens
// the description, detect_local_cpu does the rest, and a null result passes through both. For arch
// and cpu modes, the detected features are compared with the table's flags and the difference is
// appended as modifiers.
constexpr std::int64_t NO_VALUE = -1;
// This is 2^59 - 1. A value below it, times 16 plus a digit of at most 15, still fits in 63 bits,
// so cpuinfo_number cannot overflow.
constexpr std::int64_t VALUE_LIMIT = INT64_MAX >> 4;

// Up to two distinct numbers seen in lines of one field.
struct value_pair {
    std::int64_t values[2] = {NO_VALUE, NO_VALUE};
    // Tells how many slots are in use. The slots themselves cannot, because NO_VALUE may also be
    // added as a value.
    int count = 0;

    // False when a third distinct value turns up.
    bool add(std::int64_t value)
    {
        // A repeated value succeeds without using a slot, so many cores of the same kind count
        // once.
        for (int i = 0; i < count; ++i)
            if (values[i] == value)
                return true;
        if (count == 2)
            return false;
        values[count++] = value;
        return true;
    }
};

struct cpu_description {
    std::int64_t implementer = NO_VALUE;
    value_pair parts;
    value_pair variants;
    isa_flags detected = 0;
    // Set by the first Features line that is read; later ones are then ignored.
    bool features_seen = false;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The hexadecimal number after the line's first ':' (leading blanks and a
// "0x" prefix allowed), or NO_VALUE. Huge numbers stop growing at a limit
// no table row has.
std::int64_t cpuinfo_number(const char* line)
{
    const char* p = std::strchr(line, ':');
    if (p == nullptr)
        return NO_VALUE;
    ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The prefix is skipped only when a digit follows it; "0x" alone reads as 0, from its leading
    // zero.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0)
        p += 2;
    if (hex_digit(*p) < 0)
        return NO_VALUE;
    std::int64_t value = 0;
    // For "0xd05" the value goes 13, 208, 3333. Reading stops at the first character that is no
    // hex digit, and what follows is not checked.
    for (; hex_digit(*p) >= 0; ++p)
        value = value >= VALUE_LIMIT ? VALUE_LIMIT : value * 16 + hex_digit(*p);
    return value;
}

// Whole words are compared, in any order: "aes pmull sha1 sha2" needs all four. An empty list of
// wanted words is met by every processor.
bool has_all_words(const std::vector<std::string_view>& words, const char* wanted)
{
    for (std::string_view word : split_cpuinfo_words(wanted)) {
        bool found = false;
        for (std::string_view present : words)
            found = found || present == word;
        if (!found)
            return false;
    }
    return true;
}

void read_features(const char* colon, cpu_description* cpu)
{
    std::vector<std::string_view> words = split_cpuinfo_words(colon + 1);
    for (const extension_entry* row = aarch64_extensions; row->name != nullptr; ++row) {
        // Extensions the kernel does not report stay out of the detected set.
        if (row->feature_words == nullptr)
            continue;
        if (has_all_words(words, row->feature_words))
            cpu->detected |= row->canonical_flag;
        else
            cpu->detected &= ~row->canonical_flag;
    }
    cpu->features_seen = true;
}

// False when the line makes the description unusable.
bool read_line(const char* line, host_cpu_mode mode, cpu_description* cpu)
{
    if (find_cpuinfo_field(line, "implementer") != nullptr) {
        std::int64_t value = cpuinfo_number(line);
        // An implementer line without a number is tolerated only until a number has been read.
        if (value == NO_VALUE)
            return cpu->implementer == NO_VALUE;
        if (value == 0xff)
            return false;
        if (cpu->implementer == NO_VALUE)
            cpu->implementer = value & 0xff;
        // All implementer lines have to agree in their low eight bits; the first number read has
        // just been stored and matches itself.
        return cpu->implementer == (value & 0xff);
    }
    // A variant line without a number adds NO_VALUE, which counts as a distinct variant and later
    // matches only CORE_ANY_VARIANT rows.
    if (find_cpuinfo_field(line, "variant") != nullptr)
        return cpu->variants.add(cpuinfo_number(line));
    if (find_cpuinfo_field(line, "part") != nullptr)
        return cpu->parts.add(cpuinfo_number(line));
    const char* features = find_cpuinfo_field(line, "Features");
    // Tuning options get no modifier suffix, so the features are not needed in that mode.
    if (features != nullptr && mode != host_cpu_mode::tune && !cpu->features_seen)
        read_features(features, cpu);
    return true;
}

bool read_description(std::FILE* description, host_cpu_mode mode, cpu_description* cpu)
{
    // getline allocates and enlarges this buffer and reuses it for each line, so one free after
    // the loop is enough, also when reading stops early.
    char* line = nullptr;
    std::size_t capacity = 0;
    bool usable = true;
    while (usable && getline(&line, &capacity, description) >= 0)
        usable = read_line(line, mode, cpu);
    std::free(line);
    return usable;
}

const char* mode_option(host_cpu_mode mode) { return mode == host_cpu_mode::tune ? "-mtune=" : "-mcpu="; }

const core_entry* find_pair(const cpu_description& cpu)
{
    // Table rows pack two parts of 12 bits each. The order in which the cores are listed does not
    // matter: 0xd0b and 0xd05 match a row with 0xd0bd05 either way round.
    auto first = static_cast<std::uint64_t>(cpu.parts.values[0]) & 0xfff;
    auto second = static_cast<std::uint64_t>(cpu.parts.values[1]) & 0xfff;
    for (const core_entry* row = aarch64_cores; row->name != nullptr; ++row)
        if (row->implementer == cpu.implementer &&
            (row->part == (first << 12 | second) || row->part == (second << 12 | first)))
            return row;
    return nullptr;
}

const core_entry* find_core(const cpu_description& cpu)
{
    std::int64_t variant = cpu.variants.count > 0 ? cpu.variants.values[0] : NO_VALUE;
    // The first match wins, so a row for one variant has to stand before a CORE_ANY_VARIANT row of
    // the same implementer and part to be reached.
    for (const core_entry* row = aarch64_cores; row->name != nullptr; ++row)
        if (row->implementer == cpu.implementer && row->part == cpu.parts.values[0] &&
            (row->variant == CORE_ANY_VARIANT || (variant != NO_VALUE && row->variant == variant)))
            return row;
    return nullptr;
}

const arch_entry* find_arch(const char* id)
{
    for (const arch_entry* row = aarch64_architectures; row->id != nullptr; ++row)
        if (std::strcmp(row->id, id) == 0)
            return row;
    return nullptr;
}

}  // namespace

char* detect_local_cpu(std::FILE* description, host_cpu_mode mode)
{
    cpu_description cpu;
    if (!read_description(description, mode, &cpu))
        return nullptr;
    // One part needs exactly one variant to be identified. With two parts the variants are not
    // restricted here.
    if (cpu.parts.count < 1 || cpu.parts.count > 2 || cpu.implementer == NO_VALUE ||
        (cpu.parts.count == 1 && cpu.variants.count != 1))
        return nullptr;

    char* option = nullptr;
    isa_flags default_flags = 0;
    // In arch mode two parts do not go through the pair rows; find_core then uses the first part
    // and first variant read.
    if (cpu.parts.count == 2 && mode != host_cpu_mode::arch) {
        const core_entry* core = find_pair(cpu);
        if (core == nullptr)
            return nullptr;
        option = concat_strings(mode_option(mode), core->name, nullptr);
        default_flags = core->flags;
    } else if (const core_entry* core = find_core(cpu); core == nullptr) {
        // A core that is not in the table gives -march= with the first architecture row, even when
        // cpu or tune was asked for.
        const arch_entry* base = &aarch64_architectures[0];
        option = concat_strings("-march=", base->name, nullptr);
        default_flags = base->flags;
    } else if (mode == host_cpu_mode::arch) {
        const arch_entry* arch = find_arch(core->arch_id);
        if (arch == nullptr)
            return nullptr;
        option = concat_strings("-march=", arch->name, nullptr);
        default_flags = arch->flags;
    } else {
        option = concat_strings(mode_option(mode), core->name, nullptr);
        default_flags = core->flags;
    }
    if (mode == host_cpu_mode::tune)
        return option;
    // The suffix is relative to the flags of the name just chosen, so default_flags must come from
    // the same row as that name.
    char* suffix = aarch64_extension_string(cpu.detected, default_flags);
    char* result = concat_strings(option, suffix, nullptr);
    std::free(suffix);
    std::free(option);
    return result;
}

const char* host_detect_local_cpu(int argc, const char** argv)
{
    if (argc == 0)
        internal_error("wrong number of arguments to %qs", "local_cpu_detect");
    const char* selector = argv[0];
    if (selector == nullptr)
        return nullptr;
    // An unknown selector returns null before any file is opened.
    host_cpu_mode mode;
    if (std::strcmp(selector, "arch") == 0)
        mode = host_cpu_mode::arch;
    else if (std::strcmp(selector, "cpu") == 0)
        mode = host_cpu_mode::cpu;
    else if (std::strcmp(selector, "tune") == 0)
        mode = host_cpu_mode::tune;
    else
        return nullptr;

    const char* path = driver_env.getenv("TOV_CPUINFO");
    std::FILE* description = std::fopen(path != nullptr ? path : "/proc/cpuinfo", "r");
    if (description == nullptr)
        return nullptr;
    char* result = detect_local_cpu(description, mode);
    std::fclose(description);
    return result;
}
