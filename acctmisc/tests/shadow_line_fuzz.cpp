// Shadow lines and dates from arbitrary bytes: never a crash, and a parsed
// record always points into the line it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acct-tools/log.h"
#include "acctmisc/acctmisc.h"

// Only the length of the name and password is compared with the line, so an empty input is valid
// here and reaches sgetspent as an empty string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* quiet = std::fopen("/dev/null", "w");
    if (quiet)
        log_set_logfd(quiet);

    // The copy gives the bytes the terminating NUL that c_str() must provide. A NUL inside the
    // input ends the parsed line early.
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (const struct spwd* record = sgetspent(line.c_str())) {
        if (std::strlen(record->sp_namp) > line.size() || std::strlen(record->sp_pwdp) > line.size())
            std::abort();
        if (record->sp_lstchg < -1 || record->sp_min < -1 || record->sp_max < -1 || record->sp_warn < -1 ||
            record->sp_inact < -1 || record->sp_expire < -1)
            std::abort();
    }

    if (size >= sizeof(long) + 1) {
        long date;
        std::memcpy(&date, data, sizeof date);
        // The byte after the date picks a size from 1 to 32, so it always fits the buffer: 31
        // gives 32, and 32 gives 1 again.
        const size_t buffer_size = 1 + data[sizeof date] % 32;
        char buffer[32];
        // Without the fill, a leftover zero could pass for the terminator expected in the last
        // byte of the given size.
        std::memset(buffer, 'z', sizeof buffer);
        date_to_str(buffer_size, buffer, date);
        if (buffer[buffer_size - 1] != '\0')
            std::abort();
    }
    return 0;
}
