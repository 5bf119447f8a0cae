/*
 * Asks the kernel for an interface's hardware address through an ioctl on a short-lived socket and
 * formats the bytes as text. If either call fails, the result is an empty string.
 */
#include "hardware_address.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

QString read_hardware_address(const std::string& interface_name)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    ifreq request;
    std::memset(&request, 0, sizeof request);
    // One byte is held back so the zeroed buffer always ends the name: of a 20-character name, 15
    // fit into Linux's 16-byte field.
    std::memcpy(request.ifr_name, interface_name.data(), std::min(interface_name.size(), sizeof request.ifr_name - 1));
    errno = 0;
    QString mac;
    if (::ioctl(fd, SIOCGIFHWADDR, &request) == 0)
        mac = format_hardware_address(reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data));
    ::close(fd);
    return mac;
}

QString format_hardware_address(const unsigned char* bytes)
{
    // Six pairs and five colons make 17 characters, plus the terminating null.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return QString::fromLatin1(text);
}
