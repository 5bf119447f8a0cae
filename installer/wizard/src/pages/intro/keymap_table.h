// The keyboard layouts the installed system can be given: XKB layout code to
// English name, in ascending byte order of the code. A row's index in that
// order is the value of the wizard field "keymap".
#pragma once

#include <map>
#include <optional>
#include <string>

extern const std::map<std::string, std::string> keymap_table;

using KeymapRow = std::map<std::string, std::string>::value_type;

// The row at `index`; null outside the table.
const KeymapRow* keymap_row_at(int index);
// The index of the row whose code is exactly `code`; none when no row has it.
std::optional<int> keymap_index_of(const std::string& code);
