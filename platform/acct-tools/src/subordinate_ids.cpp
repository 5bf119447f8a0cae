/*
 * Finds free IDs by first fit: used_ranges reads the database anew and sorts it, and
 * sub_uid_find_free_range walks the sorted ranges once, moving its candidate past each one in the
 * way.
 */
#include "acct-tools/subordinate_ids.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "acct-tools/number_parsing.h"

namespace {

std::string& database_file()
{
    static std::string path = "/etc/subuid";
    return path;
}

using Range = std::pair<unsigned long, unsigned long>;  // first, count

std::vector<Range> used_ranges()
{
    std::vector<Range> ranges;
    std::ifstream in(database_file());
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first_colon = line.find(':');
        const std::size_t second_colon = line.find(':', first_colon + 1);
        if (first_colon == std::string::npos || second_colon == std::string::npos)
            continue;
        unsigned long first;
        unsigned long count;
        if (getulong(line.substr(first_colon + 1, second_colon - first_colon - 1).c_str(), &first) &&
            getulong(line.substr(second_colon + 1).c_str(), &count) && count > 0)
            ranges.emplace_back(first, count);
    }
    // The search stops at the first range beyond its candidate, which is right only in ascending
    // order.
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

}  // namespace

void sub_uid_set_file(const char* path) { database_file() = path; }

uid_t sub_uid_find_free_range(uid_t min, uid_t max, unsigned long count)
{
    const uid_t none = static_cast<uid_t>(-1);
    // max is inclusive, hence count - 1; zero is refused first because it would wrap.
    if (count == 0 || min > max || count - 1 > static_cast<unsigned long>(max - min))
        return none;
    unsigned long candidate = min;
    // With min 100, count 20 and used ranges 100:30 and 140:10, the candidate goes from 100 to 130
    // and then to 150.
    for (const auto& [first, used] : used_ranges()) {
        const unsigned long end = first + used;  // one past the used range
        if (end <= candidate)
            continue;
        if (first >= candidate + count)
            break;
        candidate = end;
    }
    if (candidate > max || count - 1 > max - candidate)
        return none;
    return static_cast<uid_t>(candidate);
}
