// The hardware (MAC) address of a network interface, from the kernel.
#pragma once

#include <QString>

#include <string>

// "00:1A:2B:3C:4D:5E"; empty when the address cannot be read.
QString read_hardware_address(const std::string& interface_name);

// The first six bytes as upper-case hexadecimal pairs joined by ":".
QString format_hardware_address(const unsigned char* bytes);
