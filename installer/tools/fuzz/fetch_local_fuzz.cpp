// The local copy of gscript-fetch on arbitrary script bytes. A copy
// succeeds exactly when no line is longer than 511 bytes and some line is
// not empty; then the target holds the same lines, each ended by a line
// feed. A failed copy leaves no target behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fetcher.h"

namespace {

namespace fs = std::filesystem;

// Counted without the line feed: a line of 511 bytes must be copied, one of 512 refused.
constexpr std::size_t kMaxLineBytes = 511;

// A private directory on a memory file system where there is one.
class Scratch {
public:
    Scratch()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base                           ? base
                                          : fs::is_directory("/dev/shm") ? "/dev/shm"
                                                                         : "/tmp") +
                              "/fetch-local-fuzz.XXXXXX";
        // mkdtemp replaces the six X in place, so the pattern must be writable and afterwards
        // holds the real directory name.
        if (!mkdtemp(pattern.data())) {
            std::perror("fetch_local_fuzz: mkdtemp");
            std::abort();
        }
        dir_ = pattern;
    }
    ~Scratch()
    {
        // The error_code overload reports a failed removal here instead of throwing, which in a
        // destructor would end the process.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// Splits at line feeds and drops them. A final line feed opens no further line: "a\n\nb\n" gives
// "a", "", "b", and "a" gives the same as "a\n". The views point into the caller's buffer, which
// must outlive them.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// The abort is what makes the fuzzer record the current input as a crash.
void fail(const char* what)
{
    std::fprintf(stderr, "fetch_local_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once and shared by all inputs in the process, so each run has to reset both files
    // itself.
    static const Scratch scratch;
    static const std::string source = scratch.path("source");
    static const std::string target = scratch.path("installfile");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before copy_script opens it.
    std::ofstream(source, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    std::error_code ignored;
    // A target left by the previous input would otherwise be taken for this run's result.
    fs::remove(target, ignored);

    // The error records are not what is checked here.
    std::ostringstream records;
    // The buffer is put back right after the call, since records dies with this run and std::cerr
    // must not keep pointing at it.
    std::streambuf* const saved = std::cerr.rdbuf(records.rdbuf());
    const int status = galdren::copy_script(source, target);
    std::cerr.rdbuf(saved);

    const std::vector<std::string_view> lines = lines_of(bytes);
    bool too_long = false;
    // Starts true so that input without any line counts as empty, just as "\n\n" does.
    bool empty = true;
    for (std::string_view line : lines) {
        too_long = too_long || line.size() > kMaxLineBytes;
        empty = empty && line.empty();
    }
    if (status != (too_long || empty ? 1 : 0))
        fail(too_long ? "a line over the limit was copied"
             : empty  ? "an empty script was copied"
                      : "a script within the limits was refused");
    if (status != 0) {
        if (fs::exists(target))
            fail("a failed copy left a target behind");
        return 0;
    }

    std::ifstream in(target, std::ios::binary);
    const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The empty test guards back(). An empty copy is caught by the line count below, as the source
    // has at least one line here.
    if (!copied.empty() && copied.back() != '\n')
        fail("the copy does not end with a line feed");
    const std::vector<std::string_view> copied_lines = lines_of(copied);
    if (copied_lines.size() != lines.size())
        fail("the copy has a different number of lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].substr(0, copied_lines[i].size()) != copied_lines[i])
            fail("a copied line differs from its source");
    }
    return 0;
}
