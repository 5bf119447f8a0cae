/*
 * Reads an attribute whole and strips its trailing white space; the number reader builds on that
 * text and accepts nothing but decimal digits within 64 bits.
 */
#include "sysfs_attribute.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Galdren::Plattor {

std::optional<std::string> read_attribute(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::optional<std::uint64_t> read_number_attribute(const std::string& path)
{
    const auto text = read_attribute(path);
    // strtoull would accept a sign or leading blanks and turn "-1" into a huge value, so those are
    // refused first.
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // On overflow strtoull returns the largest value, which is also a valid input; errno tells
    // them apart and must be cleared first.
    errno = 0;
    const unsigned long long value = std::strtoull(text->c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

}  // namespace Galdren::Plattor
