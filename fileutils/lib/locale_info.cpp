/*
 * Answers locale queries through nl_langinfo, the codeset query included.
 */
#include "fileutils/locale_info.h"

#include <langinfo.h>

namespace {

constexpr int first_standalone_month = 10200;
constexpr int last_standalone_month = 10211;

}  // namespace

const char* langinfo_or_empty(int item)
{
    // Item 10203, for example, becomes MON_1 + 3, the name of April.
    if (item >= first_standalone_month && item <= last_standalone_month)
        item = MON_1 + (item - first_standalone_month);
    return nl_langinfo(static_cast<nl_item>(item));
}

const char* locale_codeset()
{
    const char* codeset = langinfo_or_empty(CODESET);
    if (!codeset || !*codeset)
        return "ASCII";
    return codeset;
}
