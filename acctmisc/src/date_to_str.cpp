// Formatting a date for display.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "acctmisc/acctmisc.h"

void date_to_str(size_t size, char* buf, long date)
{
    if (date < 0) {
        std::strncpy(buf, "never", size);
    } else {
        // Formatted in full first, so a small buffer gets a clean prefix.
        char full[64] = "";
        const std::time_t seconds = static_cast<std::time_t>(date);
        std::tm utc{};
        if (gmtime_r(&seconds, &utc))
            std::strftime(full, sizeof full, "%Y-%m-%d", &utc);
        std::strncpy(buf, full, size);
    }
    buf[size - 1] = '\0';
}
