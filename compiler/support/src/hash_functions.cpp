#include "support/ptr_table.h"

#include <cstring>

std::uint32_t string_hash(const char* text)
{
    std::uint32_t hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p)
        hash = hash * 67 + *p - 113;
    return hash;
}

bool string_equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool ptr_identity_equal(const void* a, const void* b) { return a == b; }

namespace {

void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    a -= b;
    a -= c;
    a ^= c >> 13;
    b -= c;
    b -= a;
    b ^= a << 8;
    c -= a;
    c -= b;
    c ^= b >> 13;
    a -= b;
    a -= c;
    a ^= c >> 12;
    b -= c;
    b -= a;
    b ^= a << 16;
    c -= a;
    c -= b;
    c ^= b >> 5;
    a -= b;
    a -= c;
    a ^= c >> 3;
    b -= c;
    b -= a;
    b ^= a << 10;
    c -= a;
    c -= b;
    c ^= b >> 15;
}

std::uint32_t little_endian_word(const unsigned char* p)
{
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

constexpr std::uint32_t golden_ratio = 0x9e3779b9;

}  // namespace

std::uint32_t ptr_identity_hash(const void* pointer)
{
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    std::uint32_t a = golden_ratio + static_cast<std::uint32_t>(value >> 32);
    std::uint32_t b = golden_ratio + static_cast<std::uint32_t>(value);
    std::uint32_t c = 0x42135234;
    mix(a, b, c);
    return c;
}

std::uint32_t jenkins_hash_bytes(const void* bytes, std::size_t length, std::uint32_t initial)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t a = golden_ratio;
    std::uint32_t b = golden_ratio;
    std::uint32_t c = initial;
    std::size_t remaining = length;
    for (; remaining >= 12; remaining -= 12, p += 12) {
        a += little_endian_word(p);
        b += little_endian_word(p + 4);
        c += little_endian_word(p + 8);
        mix(a, b, c);
    }
    c += static_cast<std::uint32_t>(length);
    switch (remaining) {
    case 11:
        c += std::uint32_t{p[10]} << 24;
        [[fallthrough]];
    case 10:
        c += std::uint32_t{p[9]} << 16;
        [[fallthrough]];
    case 9:
        c += std::uint32_t{p[8]} << 8;
        [[fallthrough]];
    case 8:
        b += std::uint32_t{p[7]} << 24;
        [[fallthrough]];
    case 7:
        b += std::uint32_t{p[6]} << 16;
        [[fallthrough]];
    case 6:
        b += std::uint32_t{p[5]} << 8;
        [[fallthrough]];
    case 5:
        b += p[4];
        [[fallthrough]];
    case 4:
        a += std::uint32_t{p[3]} << 24;
        [[fallthrough]];
    case 3:
        a += std::uint32_t{p[2]} << 16;
        [[fallthrough]];
    case 2:
        a += std::uint32_t{p[1]} << 8;
        [[fallthrough]];
    case 1:
        a += p[0];
        break;
    default:
        break;
    }
    mix(a, b, c);
    return c;
}
