// Reading the first bytes of a device node, read-only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Galdren::Plattor {

// Up to `length` bytes from the start of the file; nothing when it cannot be opened or read.
std::optional<std::string> read_device_head(const std::string& path, std::size_t length);

}  // namespace Galdren::Plattor
