// Comparing the final-insns dumps of the two -fcompare-debug compilations.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "spec/compile_inputs.h"
#include "spec/interpreter_state.h"

namespace {

// Decides whether two dump files hold the same bytes, going from cheap checks to costly ones: both
// must be regular files, then equal in size, then equal in content. Content is compared through
// memory maps, with a byte-by-byte read as the fallback. A file that cannot be examined or opened
// counts as a difference, and every true result comes with an error already reported.
const char* input_name() { return spec_state.input_name != nullptr ? spec_state.input_name : ""; }

bool differ_by_reading(const char* first, const char* second)
{
    std::FILE* a = std::fopen(first, "rb");
    if (a == nullptr) {
        error_at(UNKNOWN_LOCATION, "%s: could not open compare-debug file %s", input_name(), first);
        return true;
    }
    std::FILE* b = std::fopen(second, "rb");
    if (b == nullptr) {
        error_at(UNKNOWN_LOCATION, "%s: could not open compare-debug file %s", input_name(), second);
        std::fclose(a);
        return true;
    }
    bool differ = false;
    for (;;) {
        int c1 = std::fgetc(a);
        int c2 = std::fgetc(b);
        // EOF is no byte value, so when one stream ends first its EOF meets a real byte of the
        // other and counts as a difference.
        if (c1 != c2) {
            error_at(UNKNOWN_LOCATION, "%s: %<-fcompare-debug%> failure", input_name());
            differ = true;
            break;
        }
        if (c1 == EOF)
            break;
    }
    std::fclose(a);
    std::fclose(b);
    return differ;
}

}  // namespace

bool compare_debug_dumps_differ(const char* first, const char* second)
{
    struct stat s1;
    struct stat s2;
    const char* names[2] = {first, second};
    struct stat* stats[2] = {&s1, &s2};
    for (int i = 0; i < 2; ++i) {
        if (stat(names[i], stats[i]) != 0 || !S_ISREG(stats[i]->st_mode)) {
            error_at(UNKNOWN_LOCATION, "%s: could not determine length of compare-debug file %s", input_name(),
                     names[i]);
            return true;
        }
    }
    // The memcmp below uses one size for both maps, which holds only because unequal sizes leave
    // here.
    if (s1.st_size != s2.st_size) {
        error_at(UNKNOWN_LOCATION, "%s: %<-fcompare-debug%> failure (length)", input_name());
        return true;
    }
    int fds[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        fds[i] = open(names[i], O_RDONLY);
        if (fds[i] < 0) {
            error_at(UNKNOWN_LOCATION, "%s: could not open compare-debug file %s", input_name(), names[i]);
            if (i == 1)
                close(fds[0]);
            return true;
        }
    }
    std::size_t size = static_cast<std::size_t>(s1.st_size);
    // mmap rejects a length of zero, so two empty files take the reading path instead, where both
    // streams give EOF at once and compare equal.
    void* map1 = size != 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fds[0], 0) : MAP_FAILED;
    void* map2 = size != 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fds[1], 0) : MAP_FAILED;
    // A mapping outlives its descriptor, so both can be closed before the comparison.
    close(fds[0]);
    close(fds[1]);
    if (map1 == MAP_FAILED || map2 == MAP_FAILED) {
        // One map may have succeeded alone and must still be released before falling back.
        if (map1 != MAP_FAILED)
            munmap(map1, size);
        if (map2 != MAP_FAILED)
            munmap(map2, size);
        return differ_by_reading(first, second);
    }
    bool differ = std::memcmp(map1, map2, size) != 0;
    if (differ)
        error_at(UNKNOWN_LOCATION, "%s: %<-fcompare-debug%> failure", input_name());
    munmap(map1, size);
    munmap(map2, size);
    return differ;
}
