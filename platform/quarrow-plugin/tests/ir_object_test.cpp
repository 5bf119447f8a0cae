#include "ir_object.h"

#include <gtest/gtest.h>

#include <string>

TEST(IrObject, SymbolsAreReadInOrder)
{
    ir_parse_result parsed = parse_ir_object("QUARROW-IR 1\n"
                                             "# comment\n"
                                             "\n"
                                             "T main\n"
                                             "  D\tcounter  \n"
                                             "W weak\n"
                                             "U puts\n"
                                             "V maybe\n"
                                             "C buffer 64");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.symbols.size(), 6u);
    const struct {
        ir_symbol_kind kind;
        const char* name;
        std::uint64_t size;
    } expected[] = {
        {ir_symbol_kind::defined, "main", 0},         {ir_symbol_kind::defined, "counter", 0},
        {ir_symbol_kind::weak_defined, "weak", 0},    {ir_symbol_kind::undefined, "puts", 0},
        {ir_symbol_kind::weak_undefined, "maybe", 0}, {ir_symbol_kind::common, "buffer", 64},
    };
    for (std::size_t i = 0; i < parsed.symbols.size(); ++i) {
        EXPECT_EQ(parsed.symbols[i].kind, expected[i].kind) << i;
        EXPECT_EQ(parsed.symbols[i].name, expected[i].name) << i;
        EXPECT_EQ(parsed.symbols[i].size, expected[i].size) << i;
    }
}

TEST(IrObject, FaultsNameTheirLine)
{
    struct row {
        std::string text;
        int line;
        const char* error;
    };
    const row rows[] = {
        {"ELF", 1, "not a link-time object"},
        {"QUARROW-IR 2\nT x\n", 1, "not a link-time object"},
        {"QUARROW-IR 1\nX name\n", 2, "unknown symbol kind"},
        {"QUARROW-IR 1\nT ok\nTT name\n", 3, "unknown symbol kind"},
        {"QUARROW-IR 1\nT\n", 2, "missing or invalid symbol name"},
        {"QUARROW-IR 1\nT a\r\n", 2, "missing or invalid symbol name"},
        {std::string("QUARROW-IR 1\nT a\0b\n", 19), 2, "missing or invalid symbol name"},
        {"QUARROW-IR 1\nC buf\n", 2, "common symbol without a valid size"},
        {"QUARROW-IR 1\nC buf -1\n", 2, "common symbol without a valid size"},
        {"QUARROW-IR 1\nC buf 12x\n", 2, "common symbol without a valid size"},
        {"QUARROW-IR 1\nC buf 99999999999999999999999\n", 2, "common symbol without a valid size"},
        {"QUARROW-IR 1\nT f 12\n", 2, "size given for a symbol that is not common"},
        {"QUARROW-IR 1\nC buf 8 more\n", 2, "trailing text"},
    };
    for (const row& r : rows) {
        ir_parse_result parsed = parse_ir_object(r.text);
        EXPECT_FALSE(parsed.ok) << r.text;
        EXPECT_EQ(parsed.error_line, r.line) << r.text;
        EXPECT_EQ(parsed.error, r.error) << r.text;
        EXPECT_TRUE(parsed.symbols.empty()) << r.text;
    }
}

TEST(IrObject, MagicLineAloneIsAnEmptyObject)
{
    EXPECT_TRUE(is_ir_object("QUARROW-IR 1\n"));
    EXPECT_FALSE(is_ir_object("QUARROW-IR 1"));
    ir_parse_result parsed = parse_ir_object("QUARROW-IR 1\n");
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.symbols.empty());
}
