// DWARF tables built by hand, for the cases real compilers rarely write.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "dwarf_reader.h"

namespace {

// Error sink for the reader: record() appends every reported message with its number, and has()
// asks afterwards whether a given one came.
struct messages {
    std::vector<std::pair<std::string, int>> seen;
    static void record(void* data, const char* message, int number)
    {
        static_cast<messages*>(data)->seen.emplace_back(message, number);
    }
    bool has(const std::string& text, int number) const
    {
        for (const auto& [message, n] : seen) {
            // The text may match anywhere inside the message, so the reader is free to add detail
            // around it; the number must match exactly.
            if (message.find(text) != std::string::npos && n == number)
                return true;
        }
        return false;
    }
};

struct frame {
    uintptr_t pc;
    std::string file;
    int line;
    std::string function;
};

struct frames {
    std::vector<frame> seen;
    // Zero means the walk is never stopped; otherwise record() returns 1 once this many frames are
    // held, which asks the lookup to end.
    int stop_after = 0;
    static int record(void* data, uintptr_t pc, const char* file, int line, const char* function)
    {
        auto* self = static_cast<frames*>(data);
        // A std::string can't be built from a null pointer, so a missing file or function is kept
        // as an empty string.
        self->seen.push_back({pc, file ? file : "", line, function ? function : ""});
        return self->stop_after != 0 && static_cast<int>(self->seen.size()) >= self->stop_after ? 1 : 0;
    }
    static void ignore_error(void*, const char*, int) {}
};

// Little-endian section bytes.
struct section_bytes {
    std::vector<unsigned char> b;
    section_bytes& u8(unsigned v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    // The wider writers build on u8(), low part first, so 0x1234 becomes the bytes 34 12.
    section_bytes& u16(unsigned v) { return u8(v & 0xff).u8(v >> 8); }
    section_bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    section_bytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
    // Writes a ULEB128 number: seven bits a byte, lowest first, with the top bit set while more
    // follow. 300 becomes ac 02.
    section_bytes& uleb(uint64_t v)
    {
        // The test comes last so that 0 still yields one byte.
        do {
            unsigned char byte = v & 0x7f;
            v >>= 7;
            // The shift has already been done, so v holds only the bits still to be written.
            u8(v != 0 ? byte | 0x80 : byte);
        } while (v != 0);
        return *this;
    }
    section_bytes& str(const char* s)
    {
        // The extra 1 copies the terminating null as well.
        b.insert(b.end(), s, s + strlen(s) + 1);
        return *this;
    }
    // Patches the 4-byte unit length at AT to cover the rest.
    void finish_unit(size_t at)
    {
        // The length field doesn't count its own 4 bytes. Call this after the last byte of the
        // unit and before the next unit starts, since everything up to the end of the buffer is
        // counted.
        uint32_t length = static_cast<uint32_t>(b.size() - at - 4);
        memcpy(&b[at], &length, 4);
    }
};

int compare_ints(const void* a, const void* b)
{
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    // Comparing instead of subtracting keeps the result right where x - y would overflow.
    return x < y ? -1 : x > y ? 1 : 0;
}

TEST(StackTraceSortTest, SortsWithDuplicates)
{
    std::vector<int> values;
    uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        // The fixed seed and the unsigned wrap-around give the same sequence on every run.
        seed = seed * 1664525 + 1013904223;
        // 2000 values fall on only 97 residues, so duplicates are certain.
        values.push_back(static_cast<int>(seed % 97));
    }
    stack_trace_sort(values.data(), values.size(), sizeof(int), compare_ints);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

struct DwarfTest : testing::Test {
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, messages::record, &errors);
    messages errors;
    // Zeroed, so a section that a test doesn't set has null data and size 0.
    dwarf_sections sections{};

    // Stores a pointer into the caller's bytes, not a copy: the buffer must outlive the reader's
    // use of it and must not grow after this call.
    void set(dwarf_section_index index, const section_bytes& bytes)
    {
        sections.data[index] = bytes.b.data();
        sections.size[index] = bytes.b.size();
    }
};

// Builds an abbreviation table with one single-attribute entry per code, in the order given. A
// pair of zeros closes each attribute list.
section_bytes abbrevs_with_codes(std::initializer_list<unsigned> codes)
{
    section_bytes abbrev;
    for (unsigned code : codes)
        abbrev.uleb(code).uleb(DW_TAG_subprogram).u8(0).uleb(DW_AT_name).uleb(0x08).uleb(0).uleb(0);
    // Code 0 ends the whole table.
    abbrev.uleb(0);
    return abbrev;
}

// An address index is read only where its whole entry lies in the section,
// whatever the base and index (their sum may not wrap).
TEST_F(DwarfTest, AddressIndexesStayInsideTheSection)
{
    section_bytes addr;
    addr.u64(0x1111).u64(0x2222);
    set(debug_addr, addr);
    uintptr_t address = 0;
    // Base 8 with index 0 is the second 8-byte entry, the last one that fits in the 16 bytes.
    EXPECT_EQ(dwarf_resolve_address_index(&sections, 8, 8, 0, 0, messages::record, &errors, &address), 1);
    EXPECT_EQ(address, 0x2222u);
    // The first three rows start at or past the end of the section. The others overflow:
    // UINT64_MAX + 1 * 8 wraps to 7 and UINT64_MAX * 8 + 8 wraps to 0, both of which would look
    // like valid offsets.
    const struct {
        uint64_t base;
        uint64_t index;
    } outside[] = {{8, 1},         {16, 0}, {17, 0}, {UINT64_MAX - 1, 0}, {UINT64_MAX, 1}, {0, UINT64_MAX / 8},
                   {8, UINT64_MAX}};
    for (const auto& row : outside) {
        SCOPED_TRACE(std::to_string(row.base) + " " + std::to_string(row.index));
        // Start each row with no messages, or an error from an earlier row would satisfy the check
        // below.
        errors = messages{};
        EXPECT_EQ(
            dwarf_resolve_address_index(&sections, row.base, 8, 0, row.index, messages::record, &errors, &address), 0);
        EXPECT_TRUE(errors.has("DW_FORM_addrx value out of range", 0));
    }
}

TEST_F(DwarfTest, AbbreviationsDirectAndByBisection)
{
    for (auto codes : {std::vector<unsigned>{1, 2, 3}, std::vector<unsigned>{10, 20, 30}}) {
        // Codes 1, 2, 3 match their positions in the table. Codes 30, 10, 20 do not and are
        // written unsorted, so a bisection can find them only once the reader has put them in
        // order.
        section_bytes abbrev = codes[0] == 1 ? abbrevs_with_codes({1, 2, 3}) : abbrevs_with_codes({30, 10, 20});
        set(debug_abbrev, abbrev);
        dwarf_abbrev_table table;
        ASSERT_EQ(dwarf_read_abbrevs(state, 0, &sections, 0, messages::record, &errors, &table), 1);
        ASSERT_EQ(table.count, 3u);
        for (unsigned code : codes) {
            const dwarf_abbrev* found = dwarf_find_abbrev(&table, code, messages::record, &errors);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->code, code);
            EXPECT_EQ(found->attr_count, 1u);
        }
        // Code 4 is in neither table: it lies just past the end of the first and below the
        // smallest code of the second.
        EXPECT_EQ(dwarf_find_abbrev(&table, 4, messages::record, &errors), nullptr);
        EXPECT_TRUE(errors.has("invalid abbreviation code", 0));
    }
    set(debug_abbrev, abbrevs_with_codes({1}));
    dwarf_abbrev_table table;
    // The table is 8 bytes long, so offset 100 lies outside it.
    EXPECT_EQ(dwarf_read_abbrevs(state, 100, &sections, 0, messages::record, &errors, &table), 0);
    EXPECT_TRUE(errors.has("abbrev offset out of range", 0));
}

TEST_F(DwarfTest, AdjacentRangesOfOneOwnerMerge)
{
    stack_trace_vector vector{};
    // Only the address of this variable matters, as the identity of the owner; its value is never
    // set.
    int owner;
    ASSERT_EQ(dwarf_append_unit_range(state, &owner, 0x1000, 0x1100, messages::record, &errors, &vector), 1);
    ASSERT_EQ(dwarf_append_unit_range(state, &owner, 0x1100, 0x1200, messages::record, &errors, &vector), 1);
    // The vector counts bytes, so this says that the second range extended the first instead of
    // adding an entry.
    ASSERT_EQ(vector.used, sizeof(dwarf_unit_range));
    auto* range = static_cast<dwarf_unit_range*>(vector.base);
    EXPECT_EQ(range->low, 0x1000u);
    EXPECT_EQ(range->high, 0x1200u);
    // The next range also starts exactly where the last one ends, but its owner differs, so it has
    // to stay an entry of its own.
    int other;
    ASSERT_EQ(dwarf_append_unit_range(state, &other, 0x1200, 0x1300, messages::record, &errors, &vector), 1);
    EXPECT_EQ(vector.used, 2 * sizeof(dwarf_unit_range));
}

// Describes a compile unit whose only attribute is DW_AT_ranges in the given form. A unit using it
// holds just code 1 and the attribute's value.
section_bytes unit_abbrev(unsigned ranges_form)
{
    section_bytes abbrev;
    abbrev.uleb(1).uleb(DW_TAG_compile_unit).u8(0).uleb(DW_AT_ranges).uleb(ranges_form).uleb(0).uleb(0).uleb(0);
    return abbrev;
}

TEST_F(DwarfTest, RangeListsWithBaseSelection)
{
    section_bytes abbrev = unit_abbrev(0x17);
    section_bytes info;
    // Version 4 header: length (patched below), version, abbreviation offset, address size. Then
    // comes the DIE: code 1 and offset 0 into the range section.
    info.u32(0).u16(4).u32(0).u8(8).uleb(1).u32(0);
    info.finish_unit(0);
    section_bytes ranges;
    // The first pair counts from base 0. A pair whose low is all ones sets a new base, 0x5000, so
    // the third pair becomes 0x5010 to 0x5030. The pair of zeros ends the list.
    ranges.u64(0x10).u64(0x20).u64(~0ull).u64(0x5000).u64(0x10).u64(0x30).u64(0).u64(0);
    set(debug_abbrev, abbrev);
    set(debug_info, info);
    set(debug_ranges, ranges);
    stack_trace_lookup_function lookup = nullptr;
    dwarf_module* module = nullptr;
    ASSERT_EQ(dwarf_load_module(state, 0, &sections, 0, nullptr, messages::record, &errors, &lookup, &module), 1);
    ASSERT_EQ(module->address_map_count, 2u);
    EXPECT_EQ(module->address_map[0].low, 0x10u);
    EXPECT_EQ(module->address_map[0].high, 0x20u);
    EXPECT_EQ(module->address_map[1].low, 0x5010u);
    EXPECT_EQ(module->address_map[1].high, 0x5030u);
    // It was null before the call, so the load itself must have installed the DWARF lookup.
    EXPECT_EQ(lookup, dwarf_pc_info);
}

TEST_F(DwarfTest, UnknownRangeListEntryDiscardsTheModule)
{
    section_bytes abbrev = unit_abbrev(0x17);
    section_bytes info;
    // Version 5 puts the unit type and the address size before the abbreviation offset, unlike the
    // version 4 header.
    info.u32(0).u16(5).u8(1).u8(8).u32(0).uleb(1).u32(0);
    info.finish_unit(0);
    section_bytes rnglists;
    // A complete entry for 0x100 to 0x200 comes first, then an entry kind the reader doesn't know.
    // The good entry must not save the load.
    rnglists.u8(6).u64(0x100).u64(0x200).u8(8);
    set(debug_abbrev, abbrev);
    set(debug_info, info);
    set(debug_rnglists, rnglists);
    stack_trace_lookup_function lookup = nullptr;
    EXPECT_EQ(dwarf_load_module(state, 0, &sections, 0, nullptr, messages::record, &errors, &lookup, nullptr), 0);
    EXPECT_TRUE(errors.has("unrecognized DW_RLE value", -1));
}

TEST_F(DwarfTest, TypeUnitsAreSkipped)
{
    section_bytes abbrev;
    // The high pc is given in one byte, so it is a size added to the low pc and not an address.
    abbrev.uleb(1)
        .uleb(DW_TAG_compile_unit)
        .u8(0)
        .uleb(DW_AT_low_pc)
        .uleb(0x01)
        .uleb(DW_AT_high_pc)
        .uleb(0x0b)
        .uleb(0)
        .uleb(0)
        .uleb(0);
    section_bytes info;
    size_t at = info.b.size();
    info.u32(0).u16(5).u8(1).u8(8).u32(0).uleb(1).u64(0x1000).u8(0x10);
    info.finish_unit(at);
    at = info.b.size();
    // A type unit has a signature and a type offset between its header and its DIEs. The two 0xff
    // bytes form a LEB128 number that never ends inside the unit, so parsing them as a DIE would
    // fail. The unit length leads on to the next unit.
    info.u32(0).u16(5).u8(2).u8(8).u32(0).u64(0x1234).u32(0).u8(0xff).u8(0xff);
    info.finish_unit(at);
    at = info.b.size();
    info.u32(0).u16(5).u8(1).u8(8).u32(0).uleb(1).u64(0x2000).u8(0x20);
    info.finish_unit(at);
    set(debug_abbrev, abbrev);
    set(debug_info, info);
    stack_trace_lookup_function lookup = nullptr;
    dwarf_module* module = nullptr;
    ASSERT_EQ(dwarf_load_module(state, 0x100000, &sections, 0, nullptr, messages::record, &errors, &lookup, &module),
              1);
    ASSERT_EQ(module->unit_count, 2u);
    ASSERT_EQ(module->address_map_count, 2u);
    // Base 0x100000 plus low pc 0x2000; the end is 0x20 further on. This being entry 1 shows that
    // the unit after the type unit was reached.
    EXPECT_EQ(module->address_map[1].low, 0x102000u);
    EXPECT_EQ(module->address_map[1].high, 0x102020u);
}

TEST_F(DwarfTest, EmptyInfoGivesAModuleThatFindsNothing)
{
    stack_trace_lookup_function lookup = nullptr;
    dwarf_module* module = nullptr;
    ASSERT_EQ(dwarf_load_module(state, 0, &sections, 0, nullptr, messages::record, &errors, &lookup, &module), 1);
    frames seen;
    // Starts as 1 so that the check below proves the lookup clears it.
    int found = 1;
    EXPECT_EQ(dwarf_lookup_in_module(state, module, 0x1234, frames::record, frames::ignore_error, &seen, &found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(seen.seen.empty());
}

// A module with units A [0x1000, 0x3000) and B [0x2000, 0x2100) whose rows
// are already read.
struct LookupTest : DwarfTest {
    dwarf_unit a{}, b{};
    // A row holds from its pc up to the pc of the next one. The closing row at the highest address
    // bounds the last real row and isn't counted in line_count.
    dwarf_line a_lines[2] = {{0x1000, "a.c", 10, 0}, {~uintptr_t{0}, nullptr, 0, 0}};
    dwarf_line b_lines[2] = {{0x2010, "b.c", 20, 0}, {~uintptr_t{0}, nullptr, 0, 0}};
    // Two real entries, sorted by low address, and a closing one that address_map_count leaves
    // out.
    dwarf_unit_range map[3];
    dwarf_unit* units[2] = {&a, &b};
    dwarf_module module{};

    LookupTest()
    {
        a.lines = a_lines;
        a.line_count = 1;
        b.lines = b_lines;
        b.line_count = 1;
        b.file_name = "b.c";
        b.comp_dir = "/src";
        map[0] = {0x1000, 0x3000, &a};
        map[1] = {0x2000, 0x2100, &b};
        map[2] = {~uintptr_t{0}, ~uintptr_t{0}, nullptr};
        module.address_map = map;
        module.address_map_count = 2;
        module.units = units;
        module.unit_count = 2;
    }

    // Runs one lookup with a fresh recorder and returns its frames, innermost first. The lookup's
    // own result is dropped, as the tests judge by the frames and found.
    std::vector<frame> lookup(uintptr_t pc, int* found, int stop_after = 0)
    {
        frames seen;
        seen.stop_after = stop_after;
        dwarf_lookup_in_module(state, &module, pc, frames::record, frames::ignore_error, &seen, found);
        return seen.seen;
    }
};

TEST_F(LookupTest, OnlyRangesAtTheGreatestLowAreCandidates)
{
    int found = 0;
    // Both units contain 0x2050, but B has the greater low address and wins.
    auto in_b = lookup(0x2050, &found);
    ASSERT_EQ(in_b.size(), 1u);
    EXPECT_EQ(in_b[0].file, "b.c");
    EXPECT_EQ(in_b[0].line, 20);
    auto in_a = lookup(0x1800, &found);
    ASSERT_EQ(in_a.size(), 1u);
    EXPECT_EQ(in_a[0].file, "a.c");
    // The greatest low at or below 0x2800 is B's 0x2000, and B ends at 0x2100. A does contain the
    // address but is not tried, so nothing is found.
    EXPECT_TRUE(lookup(0x2800, &found).empty());
    EXPECT_EQ(found, 0);
    // This address equals the closing entry of the map, which must never count as a match.
    EXPECT_TRUE(lookup(~uintptr_t{0}, &found).empty());
    EXPECT_EQ(found, 0);
}

TEST_F(LookupTest, BeforeTheFirstRowTheUnitFileIsReported)
{
    int found = 0;
    auto before = lookup(0x2004, &found);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].file, "/src/b.c");
    EXPECT_EQ(before[0].line, 0);
    EXPECT_EQ(found, 1);
}

TEST_F(LookupTest, UnusableUnitGivesWayToTheEarlierOne)
{
    // An all-ones pointer marks a unit whose rows can't be used. A also contains 0x2050, so its
    // row answers instead.
    b.lines = reinterpret_cast<dwarf_line*>(~uintptr_t{0});
    int found = 0;
    auto frames_seen = lookup(0x2050, &found);
    ASSERT_EQ(frames_seen.size(), 1u);
    EXPECT_EQ(frames_seen[0].file, "a.c");
}

TEST_F(LookupTest, InlinedLevelsComeInnermostFirst)
{
    // Each function holds its name, the file and line it was called from, and the ranges inlined
    // into it. They are built from the inside out because the outer one points at the inner one's
    // ranges: f contains g, which contains h.
    dwarf_function h{"h", "g.c", 7, nullptr, 0};
    dwarf_function_range h_range[2] = {{0x2010, 0x2020, &h}, {~uintptr_t{0}, ~uintptr_t{0}, nullptr}};
    dwarf_function g{"g", "f.c", 3, h_range, 1};
    dwarf_function_range g_range[2] = {{0x2010, 0x2030, &g}, {~uintptr_t{0}, ~uintptr_t{0}, nullptr}};
    dwarf_function f{"f", nullptr, 0, g_range, 1};
    dwarf_function_range f_range[2] = {{0x2000, 0x2100, &f}, {~uintptr_t{0}, ~uintptr_t{0}, nullptr}};
    b.functions = f_range;
    b.function_count = 1;
    int found = 0;
    // The row gives the innermost position, b.c:20, for h. Each outer level then takes the call
    // site stored in the level inside it: g is at h's call site g.c:7, and f at g's call site
    // f.c:3.
    auto seen = lookup(0x2015, &found);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].function, "h");
    EXPECT_EQ(seen[0].file, "b.c");
    EXPECT_EQ(seen[0].line, 20);
    EXPECT_EQ(seen[1].function, "g");
    EXPECT_EQ(seen[1].file, "g.c");
    EXPECT_EQ(seen[1].line, 7);
    EXPECT_EQ(seen[2].function, "f");
    EXPECT_EQ(seen[2].file, "f.c");
    EXPECT_EQ(seen[2].line, 3);
    // A callback that returns 1 on the first frame cuts off the outer levels.
    EXPECT_EQ(lookup(0x2015, &found, 1).size(), 1u);
}

// Unit data whose DIEs refer to each other through DW_AT_specification.
struct ReferenceTest : DwarfTest {
    section_bytes abbrev;
    section_bytes data;
    dwarf_unit unit{};
    dwarf_module module{};

    ReferenceTest()
    {
        // Code 1 is a DIE with only a reference to another DIE, 5 bytes in all; code 2 is a DIE
        // with only a name.
        abbrev.uleb(1).uleb(DW_TAG_subprogram).u8(0).uleb(DW_AT_specification).uleb(0x13).uleb(0).uleb(0);
        abbrev.uleb(2).uleb(DW_TAG_subprogram).u8(0).uleb(DW_AT_name).uleb(0x08).uleb(0).uleb(0);
        abbrev.uleb(0);
        set(debug_abbrev, abbrev);
        // GoogleTest's ASSERT macros return from the function and can't be used in a constructor,
        // hence EXPECT.
        EXPECT_EQ(dwarf_read_abbrevs(state, 0, &sections, 0, messages::record, &errors, &unit.abbrevs), 1);
        // References count from the start of the unit, header included. The version 4 header takes
        // 4 + 2 + 4 + 1 = 11 bytes, so the first DIE is at 11.
        unit.unit_data_offset = 11;
        unit.version = 4;
        unit.address_size = 8;
        // Copies the section table, so the abbreviations must have been set before this.
        module.sections = sections;
    }

    // Keeps its own copy of the bytes because the unit only points into them. A test may call it
    // again to replace the data.
    void place(const section_bytes& dies)
    {
        data = dies;
        unit.unit_data = data.b.data();
        unit.unit_data_length = data.b.size();
    }
};

TEST_F(ReferenceTest, ChainsAreFollowedToTheName)
{
    section_bytes dies;
    // The DIEs lie at 11, 16 and 21: the first refers to the second, the second to the third,
    // which has the name.
    dies.uleb(1).u32(11 + 5).uleb(1).u32(11 + 10).uleb(2).str("target");
    place(dies);
    EXPECT_STREQ(dwarf_name_at_offset(&module, &unit, 11, 0, messages::record, &errors, 0), "target");
}

TEST_F(ReferenceTest, CyclesEndWithoutAName)
{
    section_bytes dies;
    // The DIE at 11 refers to 16 and that one back to 11; following them without a limit would
    // never return.
    dies.uleb(1).u32(11 + 5).uleb(1).u32(11);
    place(dies);
    EXPECT_EQ(dwarf_name_at_offset(&module, &unit, 11, 0, messages::record, &errors, 0), nullptr);
    section_bytes self;
    // The shortest cycle: a DIE that refers to itself.
    self.uleb(1).u32(11);
    place(self);
    EXPECT_EQ(dwarf_name_at_offset(&module, &unit, 11, 0, messages::record, &errors, 0), nullptr);
}

TEST_F(ReferenceTest, ReferencesOutsideTheUnitAreReported)
{
    section_bytes dies;
    // The data covers only offsets 11 to 15, so 500 points past the unit.
    dies.uleb(1).u32(500);
    place(dies);
    EXPECT_EQ(dwarf_name_at_offset(&module, &unit, 11, 0, messages::record, &errors, 0), nullptr);
    EXPECT_TRUE(errors.has("abstract origin or specification out of range", 0));
}

}  // namespace
