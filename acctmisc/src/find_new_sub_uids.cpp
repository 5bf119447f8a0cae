// Choosing a free subordinate-UID range for a new user.
#include <cassert>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

#include "acct-tools/getdef.h"
#include "acct-tools/log.h"
#include "acct-tools/subordinate_ids.h"
#include "acctmisc/acctmisc.h"
#include "translate.h"

namespace {

constexpr unsigned long kLargestId = UINT32_MAX - 1;  // the all-ones ID means "none"

// The range [min, min + count - 1] must lie within [min, max], hold at least
// one ID, and every value must be a valid 32-bit ID.
bool valid_configuration(unsigned long min, unsigned long max, unsigned long count)
{
    if (min > max || count >= max || count == 0)
        return false;
    if (max > kLargestId)
        return false;
    return count - 1 <= max - min;  // min + count - 1 <= max without wrapping
}

void log_in_c_locale(const char* text)
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    char* saved = current ? strdup(current) : nullptr;
    if (saved)
        std::setlocale(LC_ALL, "C");
    syslog(LOG_WARNING, "%s", text);
    if (saved) {
        std::setlocale(LC_ALL, saved);
        std::free(saved);
    }
}

}  // namespace

int find_new_sub_uids(uid_t* range_start, unsigned long* range_count)
{
    assert(range_start != nullptr);
    assert(range_count != nullptr);

    const unsigned long min = getdef_ulong("SUB_UID_MIN", 100000UL);
    const unsigned long max = getdef_ulong("SUB_UID_MAX", 600100000UL);
    const unsigned long count = getdef_ulong("SUB_UID_COUNT", 65536UL);

    if (!valid_configuration(min, max, count)) {
        std::fprintf(log_get_logfd(),
                     _("%s: Invalid configuration: SUB_UID_MIN (%lu), SUB_UID_MAX (%lu), SUB_UID_COUNT (%lu)\n"),
                     log_get_progname(), min, max, count);
        return -1;
    }

    const uid_t start = sub_uid_find_free_range(static_cast<uid_t>(min), static_cast<uid_t>(max), count);
    if (start == static_cast<uid_t>(-1)) {
        std::fprintf(log_get_logfd(), _("%s: Can't get unique subordinate UID range\n"), log_get_progname());
        log_in_c_locale("no more available subordinate UIDs on the system");
        return -1;
    }
    *range_start = start;
    *range_count = count;
    return 0;
}
