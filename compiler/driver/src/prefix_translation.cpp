// Translation of configured directories through @KEY and $VAR prefixes, and
// folding of dir/../ pieces.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/search_path.h"
#include "support/alloc_or_exit.h"

namespace {
// Rewrites a configured directory in two steps: relocate_path swaps a leading standard prefix for
// an "@KEY" or "$VAR" marker, which expand_path_key resolves from the environment, and then parent
// references are folded. The prefix held here is shared by the comparison and by the fallback for
// "@" keys, so set_standard_prefix has to run before any path that should see the new value.
char* standard_prefix_text = nullptr;
}

void set_standard_prefix(const char* text, std::size_t length)
{
    // The old copy is freed first, so text must not point into it.
    std::free(standard_prefix_text);
    standard_prefix_text = strndup_or_exit(text, length);
}

const char* standard_prefix() { return standard_prefix_text != nullptr ? standard_prefix_text : "/usr"; }

char* expand_path_key(char* path)
{
    // Loops because a value may itself start with a marker. With TOV_ROOT=/opt, "@TOV/lib" becomes
    // "/opt/lib". The path must be heap-allocated, since it is freed on replacement.
    while (path[0] == '@' || path[0] == '$') {
        const char* key_start = path + 1;
        const char* slash = std::strchr(key_start, '/');
        std::string key = slash != nullptr ? std::string(key_start, slash) : std::string(key_start);
        const char* rest = slash != nullptr ? slash : "";
        const char* value = nullptr;
        if (path[0] == '@') {
            value = std::getenv((key + "_ROOT").c_str());
            if (value == nullptr)
                value = standard_prefix();
        } else {
            value = std::getenv(key.c_str());
        }
        if (value == nullptr)
            value = "/usr";
        // rest points into path, so the new string is built before path is freed.
        char* expanded = strdup_or_exit((std::string(value) + rest).c_str());
        std::free(path);
        path = expanded;
    }
    return path;
}

namespace {

bool starts_with_standard_prefix(const char* path)
{
    const char* prefix = standard_prefix();
    std::size_t length = std::strlen(prefix);
    // The boundary test lets "/usr" match "/usr/lib" but not "/usrlocal".
    return std::strncmp(path, prefix, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

// Removes dir/../ pieces whose directory cannot be searched.
void fold_parent_references(std::string& path)
{
    std::size_t scan = 1;
    while (scan < path.size()) {
        std::size_t dot = path.find("../", scan);
        if (dot == std::string::npos)
            return;
        if (path[dot - 1] != '/') {
            scan = dot + 1;
            continue;
        }
        // A searchable directory ends the whole scan, so later pieces stay as well.
        if (access(path.substr(0, dot).c_str(), X_OK) == 0)
            return;
        // Back from the "/" before ".." to the start of the previous component.
        std::size_t position = dot - 1;
        while (position > 0 && path[position] == '/')
            --position;
        while (position > 0 && path[position - 1] != '/')
            --position;
        // In "/a/./../x" the "." names no directory of its own, so position moves back to "a" and
        // the result is "/x".
        while (path[position] == '.' && position > 0) {
            // A component starting with "." is not folded; step back further.
            std::size_t back = position;
            while (back > 0 && path[back - 1] == '/')
                --back;
            if (back == 0)
                break;
            --back;
            while (back > 0 && path[back - 1] != '/')
                --back;
            position = back;
        }
        // Nothing is left to fold, as in "./../x" or "/../x".
        if (path[position] == '.' || path[position] == '/')
            return;
        std::size_t end = dot + 3;
        while (end < path.size() && path[end] == '/')
            ++end;
        path.erase(position, end - position);
        // Resuming at the cut finds a newly joined piece: "/a/b/../../x" becomes "/a/../x", whose
        // ".." starts right there. The minimum of 1 keeps path[dot - 1] valid.
        scan = position > 0 ? position : 1;
    }
}

}  // namespace

char* relocate_path(const char* path, const char* component)
{
    char* result = nullptr;
    if (component != nullptr && starts_with_standard_prefix(path)) {
        std::string text = component[0] == '$' ? std::string(component) : std::string("@") + component;
        text += path + std::strlen(standard_prefix());
        result = expand_path_key(strdup_or_exit(text.c_str()));
    } else {
        result = strdup_or_exit(path);
    }
    std::string folded = result;
    fold_parent_references(folded);
    std::free(result);
    return strdup_or_exit(folded.c_str());
}
