// Prefix maps for the file names of the built-in macros.

#include "prefix_maps.h"

#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> maps;
std::deque<std::string> remapped_names;  // the texts handed to the engine stay valid

}  // namespace

bool add_macro_prefix_map(const std::string& argument)
{
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos)
        return false;
    maps.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    return true;
}

const char* remap_macro_file_name(const char* name)
{
    for (auto map = maps.rbegin(); map != maps.rend(); ++map) {
        if (std::strncmp(name, map->first.c_str(), map->first.size()) == 0)
            return remapped_names.emplace_back(map->second + (name + map->first.size())).c_str();
    }
    return nullptr;
}

bool have_macro_prefix_maps() { return !maps.empty(); }
