#include "file_uri.h"

#include <cstring>

namespace {

// Whether a path of a URI may hold the byte as it is: unreserved
// characters, sub-delimiters, '@' and '/' ('%' always starts an escape).
bool stands_in_path(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != '\0' && std::strchr("-._~!$&'()*+,;=@/", c) != nullptr;
}

std::string percent_encoded(const char* file, bool keep_colon)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string uri;
    for (const char* p = file; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (stands_in_path(c) || (keep_colon && c == ':')) {
            uri.push_back(char(c));
        } else {
            uri.push_back('%');
            uri.push_back(HEX[c >> 4]);
            uri.push_back(HEX[c & 0xF]);
        }
    }
    return uri;
}

}  // namespace

std::string relative_file_uri(const char* file) { return percent_encoded(file, false); }

std::string absolute_file_uri(const char* file) { return "file://" + percent_encoded(file, true); }
