// Reading small text attributes of sysfs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Galdren::Plattor {

// The attribute's text without trailing white space; nothing when it cannot be read.
std::optional<std::string> read_attribute(const std::string& path);

// The attribute as an unsigned decimal number; nothing when absent or not a number.
std::optional<std::uint64_t> read_number_attribute(const std::string& path);

}  // namespace Galdren::Plattor
