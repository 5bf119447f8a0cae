// The model text of a block device.
#pragma once

#include <string>

namespace Galdren::Plattor {

// `disk_dir` is the device's sysfs directory. The vendor's model string where
// the device has one, else a short description of the kind of device.
std::string describe_model(const std::string& disk_dir, const std::string& name);

}  // namespace Galdren::Plattor
