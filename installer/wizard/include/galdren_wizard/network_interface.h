// The computer's network interfaces, found once when the wizard starts.
#pragma once

#include <QString>

#include <map>
#include <string>

enum class InterfaceType : int {
    Ethernet = 0,
    Wireless = 1,
    Bonded = 2,
    Unknown = 3,
};

struct NetworkInterface {
    InterfaceType type = InterfaceType::Unknown;
    QString mac;  // "00:1A:2B:3C:4D:5E"; empty when it could not be read
};

// Interface name (kernel name, in byte order) to its description.
using InterfaceMap = std::map<std::string, NetworkInterface>;

// Lists the "net" devices of the udev database; never fails (an empty map
// when udev cannot be used), problems go to the debug output only.
InterfaceMap probe_interfaces();
