// How the networking pages offer an interface: a theme icon and a text by kind.
#pragma once

#include "galdren_wizard/network_interface.h"

#include <QIcon>
#include <QString>

#include <string>

QIcon interface_choice_icon(InterfaceType type);
// "Ethernet (eth0)", "Wi-Fi (wlan0)", "Bond (bond0)", or the bare name.
QString interface_choice_text(const std::string& name, InterfaceType type);
