// Fuzz target: the jobserver client's reading of MAKEFLAGS. Input: the value
// of MAKEFLAGS. A violated property of the result aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spec/jobserver_client.h"

namespace {

bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

void check(bool property)
{
    if (!property)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string makeflags(reinterpret_cast<const char*>(data), size);
    if (makeflags.find('\0') != std::string::npos)
        return 0;
    setenv("MAKEFLAGS", makeflags.c_str(), 1);
    jobserver_client client;
    unsetenv("MAKEFLAGS");

    const std::string option = "--jobserver-auth=";
    std::size_t at = makeflags.rfind(option);
    bool fifo_form = at != std::string::npos && makeflags.compare(at + option.size(), 5, "fifo:") == 0;

    check(client.active == client.error_message.empty());
    check(at != std::string::npos || (!client.active && client.makeflags_without_jobserver.empty()));
    check(client.active || starts_with(client.error_message, "jobserver is not available: "));
    check(!client.connected && client.fifo_fd == -1);
    if (client.active && !fifo_form)
        check(client.read_fd > 0 && client.write_fd > 0 && client.fifo_path.empty());
    if (fifo_form)
        check(client.active &&
              makeflags.compare(at + option.size() + 5, client.fifo_path.size(), client.fifo_path) == 0 &&
              client.fifo_path.find(' ') == std::string::npos);
    if (!client.makeflags_without_jobserver.empty()) {
        check(!client.active && starts_with(client.makeflags_without_jobserver, "MAKEFLAGS="));
        check(client.makeflags_without_jobserver.size() < makeflags.size() + 10);
    }
    return 0;
}
