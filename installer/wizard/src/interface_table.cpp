/*
 * Tells an interface's kind from its type text and sysfs path, and enters the devices that qualify
 * into the map under their names.
 */
#include "interface_table.h"

#include <QDebug>

std::optional<InterfaceType> classify_interface(std::string_view type_text, std::string_view sys_path)
{
    if (type_text.find("wlan") != std::string_view::npos)
        return InterfaceType::Wireless;
    // This test must precede the one for virtual devices: a bond's own path lies under /virtual/,
    // so it would be dropped there.
    if (type_text.find("bond") != std::string_view::npos)
        return InterfaceType::Bonded;
    if (sys_path.find("/virtual/") != std::string_view::npos)
        return std::nullopt;
    // The kernel's hardware type of Ethernet is 1.
    if (type_text.find('1') != std::string_view::npos)
        return InterfaceType::Ethernet;
    return InterfaceType::Unknown;
}

void enter_interface(InterfaceMap& interfaces, const NetDeviceFacts& device, const HardwareAddressReader& read_address)
{
    if (!device.type_text) {
        qDebug().noquote() << QString::fromStdString(device.sys_path) << "skipped; no device type.";
        return;
    }
    if (!device.name) {
        qDebug().noquote() << QString::fromStdString(device.sys_path) << "has no interface name.";
        return;
    }
    // An address that cannot be read does not keep the interface out; it is entered with whatever
    // text the reader returned, even an empty one.
    const QString mac = read_address(*device.name);
    const auto type = classify_interface(*device.type_text, device.sys_path);
    if (!type)
        return;
    interfaces.emplace(*device.name, NetworkInterface{*type, mac});
}
