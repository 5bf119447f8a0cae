// Link-time objects of the stand-in plug-in: a text file that starts with the
// line "QUARROW-IR 1" and lists one symbol a line as "<kind> <name> [<size>]",
// kind T or D (defined), W (weak definition), U (undefined), V (weak
// undefined) or C (common, with its size). Blank lines and lines starting
// with "#" are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view ir_object_magic = "QUARROW-IR 1\n";

enum class ir_symbol_kind {
    defined,
    weak_defined,
    undefined,
    weak_undefined,
    common
};

struct ir_symbol {
    ir_symbol_kind kind;
    std::string name;
    std::uint64_t size = 0;
};

struct ir_parse_result {
    bool ok = false;
    std::vector<ir_symbol> symbols;
    int error_line = 0;  // 1-based line of the first fault when !ok
    std::string error;
};

bool is_ir_object(std::string_view text);
// The symbols of an object whose text starts with the magic line.
ir_parse_result parse_ir_object(std::string_view text);
