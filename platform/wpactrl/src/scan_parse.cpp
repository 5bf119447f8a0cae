// The SCAN_RESULTS reply: a header line, then one line per network of
// tab-separated BSSID, frequency, signal level, flags and name.
#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <charconv>
#include <string_view>

namespace {

bool parse_bssid(std::string_view text, unsigned char (&bssid)[6])
{
    if (text.size() != 17)
        return false;
    for (int i = 0; i < 6; ++i) {
        std::string_view byte = text.substr(size_t(i) * 3, 2);
        if (i < 5 && text[size_t(i) * 3 + 2] != ':')
            return false;
        unsigned value = 0;
        auto [end, error] = std::from_chars(byte.data(), byte.data() + 2, value, 16);
        if (error != std::errc() || end != byte.data() + 2)
            return false;
        bssid[i] = static_cast<unsigned char>(value);
    }
    return true;
}

template <typename Number>
bool parse_number(std::string_view text, Number& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Takes the text up to the next tab from `line`.
std::string_view next_field(std::string_view& line)
{
    size_t tab = line.find('\t');
    std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return field;
}

// "[A][B]" becomes "A\0B" in storage.
bool store_flags(std::string_view flags, stralloc* storage)
{
    bool first = true;
    while (!flags.empty()) {
        if (flags.front() != '[')
            return false;
        size_t close = flags.find(']');
        if (close == std::string_view::npos)
            return false;
        if (!first && !stralloc_0(storage))
            return false;
        if (!stralloc_catb(storage, flags.data() + 1, close - 1))
            return false;
        first = false;
        flags.remove_prefix(close + 1);
    }
    return true;
}

enum class LineResult {
    Parsed,
    Malformed,
    NoMemory
};

LineResult parse_line(std::string_view line, genalloc* results, stralloc* storage)
{
    wpactrl_scanres result{};
    std::string_view bssid = next_field(line);
    std::string_view frequency = next_field(line);
    std::string_view level = next_field(line);
    std::string_view flags = next_field(line);
    if (!parse_bssid(bssid, result.bssid) || !parse_number(frequency, result.frequency) ||
        !parse_number(level, result.level))
        return LineResult::Malformed;

    // The name is the rest of the line: it may itself hold tabs.
    size_t start = storage->len;
    result.flags_pos = start;
    if (!store_flags(flags, storage)) {
        bool malformed = errno != ENOMEM;
        storage->len = start;
        return malformed ? LineResult::Malformed : LineResult::NoMemory;
    }
    result.flags_len = storage->len - start;
    if (!stralloc_0(storage))
        return LineResult::NoMemory;
    result.ssid_pos = storage->len;
    result.ssid_len = line.size();
    if (!stralloc_catb(storage, line.data(), line.size()) || !stralloc_0(storage))
        return LineResult::NoMemory;
    if (!genalloc_append(wpactrl_scanres, results, &result))
        return LineResult::NoMemory;
    return LineResult::Parsed;
}

}  // namespace

extern "C" {

int wpactrl_scan_parse(char const* s, size_t len, genalloc* results, stralloc* storage)
{
    std::string_view reply(s, len);
    size_t header_end = reply.find('\n');
    if (header_end == std::string_view::npos) {
        errno = EPROTO;
        return 0;
    }
    reply.remove_prefix(header_end + 1);
    while (!reply.empty()) {
        size_t end = reply.find('\n');
        if (end == std::string_view::npos) {
            errno = EPROTO;
            return 0;
        }
        errno = 0;
        switch (parse_line(reply.substr(0, end), results, storage)) {
        case LineResult::Parsed:
            break;
        case LineResult::Malformed:
            errno = EPROTO;
            return 0;
        case LineResult::NoMemory:
            errno = ENOMEM;
            return 0;
        }
        reply.remove_prefix(end + 1);
    }
    return 1;
}

}  // extern "C"
