// The stored dependency list: a count, then each name as its length and its
// bytes, all sizes 8 bytes in the host's order.

#include "deps_internal.h"
#include "support/filenames.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Names are read in pieces of at most this size, so a corrupted length
// fails at the end of the data instead of allocating that much.
constexpr std::size_t kReadPiece = 64 * 1024;

bool write_size(std::FILE* stream, std::uint64_t size) { return std::fwrite(&size, sizeof size, 1, stream) == 1; }

bool read_size(std::FILE* stream, std::uint64_t* size) { return std::fread(size, sizeof *size, 1, stream) == 1; }

bool read_name(std::FILE* stream, std::uint64_t length, std::string* name)
{
    name->clear();
    while (length > 0) {
        const std::size_t piece = length < kReadPiece ? std::size_t(length) : kReadPiece;
        const std::size_t old_size = name->size();
        name->resize(old_size + piece);
        if (std::fread(name->data() + old_size, 1, piece, stream) != piece)
            return false;
        length -= piece;
    }
    return true;
}

// Names the record can hold: not empty and without a NUL inside.
bool is_stored_name(const std::string& name) { return !name.empty() && name.find('\0') == std::string::npos; }

}  // namespace

int deps_store(const deps_state* deps, std::FILE* stream)
{
    if (!write_size(stream, deps->deps.count))
        return -1;
    for (std::uint32_t i = 0; i < deps->deps.count; ++i) {
        const char* name = deps->deps.elements[i];
        const std::size_t length = std::strlen(name);
        if (!write_size(stream, length) || std::fwrite(name, 1, length, stream) != length)
            return -1;
    }
    return 0;
}

int deps_load(deps_state* deps, std::FILE* stream, const char* own_name)
{
    std::uint64_t count;
    if (!read_size(stream, &count))
        return -1;
    std::vector<std::string> names;
    std::string name;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length;
        if (!read_size(stream, &length) || !read_name(stream, length, &name) || !is_stored_name(name))
            return -1;
        if (own_name && filename_compare(name.c_str(), own_name) != 0)
            names.push_back(name);
    }
    for (const std::string& kept : names)
        deps_add_dep(deps, kept.c_str());
    return 0;
}
