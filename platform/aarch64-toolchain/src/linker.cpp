// The linker of the aarch64 toolchain: the cross linker, run with the specs'
// arguments (the dynamic loader, the start objects, the libraries) as they
// are, but for what this machine's layout asks:
//  - the linker plug-in options are dropped (no link-time optimisation here);
//  - the hash style is given in the cross linker's name for it;
//  - the library directories of this machine (/lib, /usr/lib, /usr/local)
//    and the cross linker's own (another C library's) are not searched: the
//    target root's C library directories are, the shared library's before
//    the archives'.
// AARCH64_TARGET_ROOT and AARCH64_TOOLCHAIN_LD replace the target root and
// the cross linker.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#ifndef AARCH64_TARGET_ROOT
#error "AARCH64_TARGET_ROOT names the target root the build lays out"
#endif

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
    const std::string root = from_environment("AARCH64_TARGET_ROOT", AARCH64_TARGET_ROOT);
    const char* linker = from_environment("AARCH64_TOOLCHAIN_LD", "aarch64-linux-gnu-ld");
    std::vector<std::string> arguments = {linker, "-nostdlib", "-L" + root + "/lib/aarch64-linux-musl",
                                          "-L" + root + "/usr/lib/aarch64-linux-musl"};
    arguments.reserve(static_cast<std::size_t>(argc) + arguments.size());
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-plugin") {
            ++i;
            continue;
        }
        if (starts_with(argument, "-plugin-opt=") || is_host_library_directory(argument))
            continue;
        if (argument == "--hash-style=vam")
            arguments.emplace_back("--hash-style=gnu");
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
