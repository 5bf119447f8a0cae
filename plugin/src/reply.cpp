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

// Writes the remote text so that it cannot drive the terminal: control
// characters other than line feed and tab are shown as ^X, DEL as ^?.
void write_harmless(const char* data, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7f)) {
            out += static_cast<char>(c);
        } else {
            out += '^';
            out += c == 0x7f ? '?' : static_cast<char>(c + '@');
        }
    }
    std::fwrite(out.data(), 1, out.size(), stderr);
}

} // namespace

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
