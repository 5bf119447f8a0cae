/*
 * Fixed absolute paths of the executor's log and the installation script.
 */
#pragma once

namespace runner {

inline constexpr char kExecutorLog[] = "/var/log/galdren/executor.log";
inline constexpr char kInstallScript[] = "/etc/galdren/installfile";

}  // namespace runner
