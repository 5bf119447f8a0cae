// Shared set-up of the disk pages' tests.
#pragma once

#include "modal_dialogs.h"

#include <plattor/plattor.h>

#include <functional>
#include <string>

class QWidget;

namespace disks_test {

// Leaves only the disk pages (3 to 7) and the boot page (20) registered, so
// that the tests do not depend on the other pages.
void keep_only_disk_pages();

// A disk record as the disk library reports it.
Galdren::Plattor::Disk make_disk(const std::string& name, bool has_label, bool has_fs,
                                 const std::string& dev_path = "/devices/platform/ahci/ata1/host0/block/sda");

// Makes a small icon theme holding every icon the disk pages use the
// current theme, so that icons can be told apart by name.
void install_icon_theme();

}  // namespace disks_test
