// Saving the installation script and the executor log for later study.
#pragma once

#include <QString>

class QWidget;

namespace runner {

// Copies the script as "installfile" (mode 0600 at most) and then the log as
// "install.log" (no more open than the log) into `directory`, never over
// existing files. False when either copy failed (the log is not tried after a
// failed script copy).
bool save_installation_data_to(const QString& directory);

// Asks for a directory (starting in "/target/root") and saves there; tells
// the user when that failed. Cancelling does nothing.
void saveData(QWidget* parent);

}  // namespace runner
