// Fields and words of the kernel's processor description.
#include <cstring>

#include "target/host_cpu_detect.h"

// Locates the colon behind a field name and cuts text into words, without copying characters.
const char* find_cpuinfo_field(const char* line, const char* field)
{
    const char* found = std::strstr(line, field);
    return found != nullptr ? std::strchr(found, ':') : nullptr;
}

// The returned views point into text, so its buffer must outlive them. Two blanks in a row give an
// empty word, which is skipped.
std::vector<std::string_view> split_cpuinfo_words(std::string_view text)
{
    std::vector<std::string_view> words;
    while (!text.empty()) {
        std::size_t end = text.find_first_of(" \n");
        std::string_view word = text.substr(0, end);
        if (!word.empty())
            words.push_back(word);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return words;
}
