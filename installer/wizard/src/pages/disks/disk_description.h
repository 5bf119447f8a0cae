// How a disk is shown in the disk list: its size texts and its icon.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>

namespace Galdren::Plattor {
struct Disk;
}

// A count of megabytes as "2048.00 MB", "2.00 GB" ... up to exabytes.
QString format_size(std::uint32_t megabytes);

// The theme icon for the kind of device the disk is.
QIcon disk_icon(const Galdren::Plattor::Disk& disk);
