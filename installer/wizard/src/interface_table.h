// Turning the facts udev gives about network devices into the interface map.
#pragma once

#include "galdren_wizard/network_interface.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the wizard reads of one "net" device.
struct NetDeviceFacts {
    std::string sys_path;
    std::optional<std::string> type_text;  // devtype, else the sysfs attribute "type"
    std::optional<std::string> name;       // the property INTERFACE
};

// The interface's kind; nothing for a virtual device that is not wireless or bonded.
std::optional<InterfaceType> classify_interface(std::string_view type_text, std::string_view sys_path);

using HardwareAddressReader = std::function<QString(const std::string& name)>;

// Enters one device unless it is skipped or its name is already there.
void enter_interface(InterfaceMap& interfaces, const NetDeviceFacts& device, const HardwareAddressReader& read_address);
