// ELF header checks and the build-id path.
#include <elf.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "elf_reader.h"

namespace {

// Keeps the reported errors in order, so the tests can check both the exact text and that nothing
// else was reported.
struct messages {
    std::vector<std::pair<std::string, int>> seen;
    static void record(void* data, const char* message, int number)
    {
        static_cast<messages*>(data)->seen.emplace_back(message, number);
    }
};

TEST(ElfReaderTest, BuildIdPathSplitsAfterTheFirstByte)
{
    unsigned char id[20];
    for (int i = 0; i < 20; ++i)
        id[i] = static_cast<unsigned char>(i + 1);
    // Room for the 25-character directory prefix, the inner slash, ".debug" and the terminating
    // null, 33 in all, plus two hex digits for each id byte.
    char path[33 + 2 * sizeof id];
    elf_build_id_path(id, sizeof id, path);
    // Single-digit values must keep their leading zero: byte 1 gives 01 and byte 10 gives 0a.
    EXPECT_STREQ(path, "/usr/lib/debug/.build-id/01/02030405060708090a0b0c0d0e0f1011121314.debug");
}

TEST(ElfReaderTest, HeaderChecksNameWhatIsWrong)
{
    struct header_case {
        int byte;
        unsigned char value;
        const char* message;
    };
    // Each row spoils one identification byte of an otherwise valid header, so only the check for
    // that byte can fail.
    const header_case cases[] = {
        {EI_MAG1, 'F', "executable file is not ELF"},
        {EI_VERSION, 0, "executable file is unrecognized ELF version"},
        {EI_CLASS, ELFCLASS32, "executable file is unexpected ELF class"},
        {EI_DATA, 3, "executable file has unknown endianness"},
    };
    for (const header_case& c : cases) {
        Elf64_Ehdr header;
        memset(&header, 0, sizeof header);
        memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        // Must follow the valid settings above, or they would overwrite the spoilt byte.
        header.e_ident[c.byte] = c.value;
        messages errors;
        stack_trace_state* state = stack_trace_create_state(nullptr, 0, messages::record, &errors);
        ASSERT_NE(state, nullptr);
        stack_trace_lookup_function lookup = nullptr;
        int found_symbols = 0;
        int found_dwarf = 0;
        // The descriptor is -1 because the object is read from the memory passed with its size.
        EXPECT_EQ(elf_load_object(state, "image", -1, reinterpret_cast<unsigned char*>(&header), sizeof header, 0,
                                  messages::record, &errors, &lookup, &found_symbols, &found_dwarf, nullptr, 0, 0,
                                  nullptr, 0),
                  0);
        // Exactly one message: loading stops at the first failed check.
        ASSERT_EQ(errors.seen.size(), 1u) << c.message;
        EXPECT_EQ(errors.seen[0].first, c.message);
        EXPECT_EQ(errors.seen[0].second, 0);
    }
}

TEST(ElfReaderTest, ShortImagesAreOutOfRange)
{
    // The magic is right but 16 bytes are fewer than the 64 of an ELF64 header, so the size is
    // what fails here.
    const unsigned char image[16] = {0x7f, 'E', 'L', 'F'};
    messages errors;
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, messages::record, &errors);
    ASSERT_NE(state, nullptr);
    stack_trace_lookup_function lookup = nullptr;
    int found_symbols = 0;
    int found_dwarf = 0;
    EXPECT_EQ(elf_load_object(state, "image", -1, image, sizeof image, 0, messages::record, &errors, &lookup,
                              &found_symbols, &found_dwarf, nullptr, 0, 0, nullptr, 0),
              0);
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0].first, "out of range for in-memory file");
}

TEST(ElfReaderTest, CrcIsTheStandardOne)
{
    const char text[] = "123456789";
    // 0xcbf43926 is the well-known CRC-32 check value for these nine digits. The length 9 leaves
    // out the terminating null.
    EXPECT_EQ(stack_trace_crc32(0, reinterpret_cast<const unsigned char*>(text), 9), 0xcbf43926u);
}

}  // namespace
