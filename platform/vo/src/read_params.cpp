#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "npapi/npapi.h"
#include "vo/vo_params.h"

namespace {

char* browser_copy(const std::string& text)
{
    auto* copy = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(text.size() + 1)));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void free_pairs(char** names, char** values, int count)
{
    for (int i = 0; i < count; ++i) {
        NPN_MemFree(names[i]);
        NPN_MemFree(values[i]);
    }
    NPN_MemFree(names);
    NPN_MemFree(values);
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

int VoReadParams(const char* text, char*** names, char*** values, int* count)
{
    if (!text)
        return -1;
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string document = text;
    std::size_t start = 0;
    while (start <= document.size()) {
        std::size_t end = document.find('\n', start);
        if (end == std::string::npos)
            end = document.size();
        const std::string line = trimmed(document.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            return -1;
        pairs.emplace_back(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }

    const uint32_t bytes = static_cast<uint32_t>((pairs.empty() ? 1 : pairs.size()) * sizeof(char*));
    auto** name_array = static_cast<char**>(NPN_MemAlloc(bytes));
    auto** value_array = static_cast<char**>(NPN_MemAlloc(bytes));
    if (!name_array || !value_array) {
        NPN_MemFree(name_array);
        NPN_MemFree(value_array);
        return -1;
    }
    std::memset(name_array, 0, bytes);
    std::memset(value_array, 0, bytes);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        name_array[i] = browser_copy(pairs[i].first);
        value_array[i] = browser_copy(pairs[i].second);
        if (!name_array[i] || !value_array[i]) {
            free_pairs(name_array, value_array, static_cast<int>(i + 1));
            return -1;
        }
    }
    *names = name_array;
    *values = value_array;
    *count = static_cast<int>(pairs.size());
    return 0;
}
