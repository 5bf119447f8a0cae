// Directories and names fixed when the wrappers are configured.
#pragma once

inline constexpr char configured_bin_directory[] = "/usr/bin/";
inline constexpr char configured_library_directory[] = "/usr/lib/tov/";
inline constexpr char configured_private_programs_directory[] = "/usr/libexec/tov/";
inline constexpr char target_triple[] = "aarch64-marlow-linux-musl";
inline constexpr char compiler_version[] = "13.3.0";
inline constexpr char plugin_file_name[] = "libquarrow.so";
