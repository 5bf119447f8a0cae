// The script library's line parser and validation on arbitrary script
// bytes: a script runs exactly when validation wrote no error record.
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "gscript/script.h"

// The library's header only declares this; the program that loads the library has to define it.
bool pretty = false;

namespace {

int error_records = 0;

std::string scratch_file()
{
    namespace fs = std::filesystem;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base                           ? base
                                      : fs::is_directory("/dev/shm") ? "/dev/shm"
                                                                     : "/tmp") +
                          "/gscript-fuzz.XXXXXX";
    // mkstemp creates the file and writes its name over the X's in pattern, which is then the path
    // to return.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::perror("gscript fuzz: mkstemp");
        std::abort();
    }
    // Only the path is needed from here on, as each input reopens the file by name.
    close(fd);
    return pattern;
}

struct ScratchFile {
    std::string path = scratch_file();
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

// Takes the place of the executor's log: records are dropped and only those of level "error" are
// counted.
void output_log(const std::string& level, const std::string&, const std::string&, const std::string&,
                const std::string&)
{
    if (level == "error")
        ++error_records;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One file serves all inputs of the process and is removed when the process exits normally.
    static const ScratchFile scratch;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before load reads it. Truncation removes the rest of a longer earlier input.
    std::ofstream(scratch.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::unique_ptr<Galdren::Script> script(Galdren::Script::load(scratch.path, {}));
    if (!script) {
        std::fprintf(stderr, "gscript fuzz: a readable script was not loaded\n");
        std::abort();
    }

    // The step records are not what is checked here.
    std::ostringstream steps;
    std::streambuf* const saved = std::cerr.rdbuf(steps.rdbuf());
    error_records = 0;
    const bool ran = script->execute();
    // Must come before steps goes out of scope, or std::cerr would keep a dangling buffer.
    std::cerr.rdbuf(saved);
    // Fails both ways: a script that ran despite an error record, and one refused without any. An
    // empty input is refused with one record, so it passes.
    if (ran != (error_records == 0)) {
        std::fprintf(stderr, "gscript fuzz: the script %s with %d error records\n", ran ? "ran" : "was refused",
                     error_records);
        std::abort();
    }
    return 0;
}
