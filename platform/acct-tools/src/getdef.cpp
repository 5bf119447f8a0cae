/*
 * Looks a key up by reading the definitions file anew on each call, so a changed path or an edited
 * file takes effect at the next lookup.
 */
#include "acct-tools/getdef.h"

#include <fstream>
#include <sstream>
#include <string>

#include "acct-tools/number_parsing.h"

namespace {

std::string& definitions_file()
{
    static std::string path = "/etc/login.defs";
    return path;
}

}  // namespace

void getdef_set_file(const char* path) { definitions_file() = path; }

unsigned long getdef_ulong(const char* key, unsigned long dflt)
{
    std::ifstream in(definitions_file());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string value;
        if (!(fields >> name) || name[0] == '#' || name != key || !(fields >> value))
            continue;
        unsigned long number;
        // The first line with both the key and a value decides, even when that value is malformed.
        return getulong(value.c_str(), &number) ? number : dflt;
    }
    return dflt;
}
