// Values fixed when the driver is built.
#pragma once

namespace driver_config {
// The directory prefixes end in a slash, so a file name can be appended directly.
inline constexpr const char standard_exec_prefix[] = "/usr/lib/tov/";
inline constexpr const char standard_libexec_prefix[] = "/usr/libexec/tov/";
inline constexpr const char standard_bin_prefix[] = "/usr/bin/";
inline constexpr const char tooldir_base_prefix[] = "../../../../";
// The same name is spelled out in configuration_arguments, so change both together.
inline constexpr const char target_name[] = "aarch64-marlow-linux-musl";
inline constexpr const char version[] = "13.3.0";
// Repeats the number in version and ends in a space, so text can follow it directly.
inline constexpr const char package_version[] = "(Tarvel 13.3.0) ";
inline constexpr const char compiler_key[] = "TOV";
inline constexpr const char binutils_key[] = "MORVANE";
inline constexpr const char configuration_arguments[] =
    "../configure --prefix=/usr --target=aarch64-marlow-linux-musl --enable-languages=c --with-abi=lp64";
inline constexpr const char thread_model[] = "posix";
}  // namespace driver_config
