#include <chrono>
#include <iostream>

#include "tools/fetcher.h"
#include "tools/record_format.h"

namespace galdren {
namespace {

// The fetcher colours its records whatever its output is connected to.
constexpr bool kFetcherColours = true;

}  // namespace

void output_error(const std::string& where, const std::string& message, const std::string& detail)
{
    write_log_record(std::cerr, kFetcherColours, std::chrono::system_clock::now(), "error", "31", where, message,
                     detail);
    std::cerr.flush();
}

}  // namespace galdren
