#include "ar_wrapper/tool_status.h"

#include <cstdio>
#include <cstring>

int exit_status_for_tool(const char* tool_path, int wait_status)
{
    if (wait_status == 0)
        return 0;
    int low_bits = wait_status & 0xffff;
    if (low_bits >= 1 && low_bits <= 255) {
        int signal_number = wait_status & 0x7f;
        const char* core = (wait_status & 0x80) != 0 ? ", core dumped" : "";
        std::fprintf(stderr, "%s terminated with signal %d [%s]%s\n", tool_path, signal_number,
                     strsignal(signal_number), core);
        return 1;
    }
    if ((wait_status & 0x7f) == 0)
        return (wait_status >> 8) & 0xff;
    return 1;
}
