// The linker of the aarch64 toolchain: the cross linker, with this machine's
// names where the driver's specs name another C library's.
//  - the linker plug-in options are dropped (no link-time optimisation here);
//  - the hash style is the GNU one;
//  - programs use this machine's dynamic loader;
//  - the target C library's directory is searched, host directories are not.
// AARCH64_TOOLCHAIN_LIB and AARCH64_TOOLCHAIN_LD replace the library
// directory and the cross linker.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

const char* from_environment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool is_host_library_directory(std::string_view argument)
{
    return argument == "-L/lib" || argument == "-L/usr/lib" || starts_with(argument, "-L/lib/") ||
           starts_with(argument, "-L/usr/lib/") || starts_with(argument, "-L/usr/local/");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string library_directory = from_environment("AARCH64_TOOLCHAIN_LIB", "/usr/aarch64-linux-gnu/lib");
    const char* linker = from_environment("AARCH64_TOOLCHAIN_LD", "aarch64-linux-gnu-ld");
    std::vector<std::string> arguments = {linker, "-L" + library_directory};
    arguments.reserve(static_cast<std::size_t>(argc) + 2);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-plugin") {
            ++i;
            continue;
        }
        if (starts_with(argument, "-plugin-opt=") || is_host_library_directory(argument))
            continue;
        if (starts_with(argument, "--hash-style="))
            arguments.emplace_back("--hash-style=gnu");
        else if (argument == "/lib/ld-musl-aarch64.so.1")
            arguments.emplace_back("/lib/ld-linux-aarch64.so.1");
        else
            arguments.emplace_back(argument);
    }
    std::vector<char*> child;
    child.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        child.push_back(argument.data());
    child.push_back(nullptr);
    execvp(linker, child.data());
    std::fprintf(stderr, "ld: cannot run %s: %s\n", linker, std::strerror(errno));
    return 127;
}
