// The reply to the start request.
#include "reply.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin_name.h"

namespace {

// A status line that is not a number fitting a short counts as a failure.
constexpr short kUnreadableStatus = -1;

short parse_status(const std::string& line)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(line.c_str(), &end, 10);
    if (errno != 0 || value < SHRT_MIN || value > SHRT_MAX)
        return kUnreadableStatus;
    return static_cast<short>(value);
}

// Length of the well-formed UTF-8 sequence at `data`, or 0 when the bytes
// there do not form one (an overlong form, a surrogate, a cut sequence).
size_t utf8_sequence_length(const unsigned char* data, size_t length)
{
    const unsigned char lead = data[0];
    size_t size;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (length < size || data[1] < low || data[1] > high)
        return 0;
    for (size_t i = 2; i < size; ++i) {
        if (data[i] < 0x80 || data[i] > 0xbf)
            return 0;
    }
    return size;
}

// U+0080 to U+009F, the second set of control characters.
bool is_c1_control(const unsigned char* sequence, size_t size)
{
    return size == 2 && sequence[0] == 0xc2 && sequence[1] <= 0x9f;
}

void append_hex(std::string& out, unsigned char byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
}

// Writes the remote text so that it cannot drive the terminal: control
// characters other than line feed and tab are shown as ^X, DEL as ^?, and
// the second set of controls and bytes that are not UTF-8 as \xNN.
void write_harmless(const char* data, size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7f)) {
                out += static_cast<char>(c);
            } else {
                out += '^';
                out += c == 0x7f ? '?' : static_cast<char>(c + '@');
            }
            ++i;
            continue;
        }
        const size_t size = utf8_sequence_length(bytes + i, length - i);
        if (size == 0 || is_c1_control(bytes + i, size)) {
            const size_t shown = size == 0 ? 1 : size;
            for (size_t k = 0; k < shown; ++k)
                append_hex(out, bytes[i + k]);
            i += shown;
            continue;
        }
        out.append(data + i, size);
        i += size;
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

void relay_reply_chunk(PluginInstance* record, const char* data, size_t length)
{
    if (record->parse_reply == 1) {
        const char* newline = length ? static_cast<const char*>(std::memchr(data, '\n', length)) : nullptr;
        if (newline && std::isdigit(static_cast<unsigned char>(data[0]))) {
            record->status = parse_status(std::string(data, newline));
            const size_t consumed = static_cast<size_t>(newline - data) + 1;
            data += consumed;
            length -= consumed;
            if (record->status != 0)
                std::fprintf(stderr, "%s: Application failed to start properly\n", kPluginName);
        }
        record->parse_reply = 2;
    }
    write_harmless(data, length);
}
