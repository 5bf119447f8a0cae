// Parsing any format either fails with EINVAL or ENOMEM or gives directives
// that lie inside the format in order.
#include "fileutils/format_parse.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

// Returning 0 accepts the input; abort is how a broken rule is reported to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The raw input has no terminator, so it is copied into a string that supplies one.
    std::string format(reinterpret_cast<const char*>(data), size);
    format_directives directives;
    format_args args;
    if (format_parse(format.c_str(), &directives, &args) < 0) {
        if (errno != EINVAL && errno != ENOMEM)
            abort();
        return 0;
    }
    const char* begin = format.c_str();
    const char* end = begin + format.size();
    const char* previous = begin;
    for (size_t i = 0; i < directives.count; ++i) {
        const format_directive& d = directives.list[i];
        // Directives may touch but not overlap: ranges 0 to 2 and 2 to 4 pass, while a start at 1
        // would abort.
        if (d.start < previous || d.end > end || d.start >= d.end || *d.start != '%')
            abort();
        // An argument index must lie inside the parsed argument list, unless the directive takes
        // none.
        if (d.value_arg != format_no_arg && d.value_arg >= args.count)
            abort();
        previous = d.end;
    }
    format_parse_release(&directives, &args);
    return 0;
}
