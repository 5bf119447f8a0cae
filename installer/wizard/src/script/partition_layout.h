// The partitions that automatic partitioning creates, as script lines.
#pragma once

#include "galdren_wizard/wizard_answers.h"

#include <QStringList>

#include <string>

// The device of partition `number` of `disk`: "p" comes between a disk path
// ending in a digit and the number (/dev/nvme0n1p2, but /dev/sda2).
QString partition_path(const std::string& disk, int number);

// The one "disklabel" line for the architecture; the counter moves past a
// partition that the label itself takes.
QStringList disklabel_lines(const std::string& disk, Arch arch, Subarch subarch, int& counter);

// The partitions the boot loader needs, numbered from the counter, which
// moves past them.
QStringList boot_partition_lines(const std::string& disk, Arch arch, Subarch subarch, int& counter);
