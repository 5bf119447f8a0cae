// Finding separate debug files: by build-id, by debug link, and the CRC-32
// that a debug link expects.
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "elf_internal.h"

namespace {

// Turns a build-id or a debug-link name into an open descriptor for a separate debug file, and
// computes the checksum that a debug link is compared with. The build-id route formats one fixed
// path and tries to open it. The link route first resolves the symbolic links of the object's own
// file, then tries three directories in turn and stops at the first that opens. Path buffers come
// from the state's allocator and go back with the size they were requested with. The caller owns
// the returned descriptor; -1 means that nothing was opened.
const char build_id_directory[] = "/usr/lib/debug/.build-id/";
const char system_debug_directory[] = "/usr/lib/debug/";
const char local_debug_directory[] = ".debug/";

// The size is the allocated size, not the string length, because stack_trace_free is given it. A
// null text means that nothing is owned.
struct owned_string {
    char* text;
    size_t size;
};

void release(stack_trace_state* state, owned_string* string, stack_trace_error_callback error_callback, void* data)
{
    if (string->text != nullptr)
        stack_trace_free(state, string->text, string->size, error_callback, data);
    string->text = nullptr;
    string->size = 0;
}

// Reads the target of the symbolic link NAME; false when it cannot.
bool read_link(stack_trace_state* state, const char* name, stack_trace_error_callback error_callback, void* data,
               owned_string* out)
{
    for (size_t size = 128;; size *= 2) {
        auto* buffer = static_cast<char*>(stack_trace_alloc(state, size, error_callback, data));
        if (buffer == nullptr)
            return false;
        ssize_t length = readlink(name, buffer, size);
        if (length < 0) {
            stack_trace_free(state, buffer, size, error_callback, data);
            return false;
        }
        // readlink writes no terminator and cuts a long target short without an error, so a full
        // buffer may hold only part of it. Of 128 bytes, a length of 126 is accepted and 127 tries
        // again with 256.
        if (static_cast<size_t>(length) < size - 1) {
            buffer[length] = '\0';
            out->text = buffer;
            out->size = size;
            return true;
        }
        stack_trace_free(state, buffer, size, error_callback, data);
    }
}

// Follows symbolic links from FILE; OUT holds the resolved name (or is
// empty when FILE itself is the answer).
void resolve_links(stack_trace_state* state, const char* file, stack_trace_error_callback error_callback, void* data,
                   owned_string* out)
{
    out->text = nullptr;
    out->size = 0;
    const char* current = file;
    // The bound ends a cycle of links; OUT then holds the last name reached.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (lstat(current, &status) < 0 || !S_ISLNK(status.st_mode))
            return;
        owned_string target{};
        if (!read_link(state, current, error_callback, data, &target))
            return;
        if (target.text[0] == '/') {
            // CURRENT may point into the old name, so it is released only after read_link has used
            // it.
            release(state, out, error_callback, data);
            *out = target;
            current = out->text;
            continue;
        }
        // A relative target counts from the directory of the link: /usr/bin/a with target ../lib/b
        // has directory 9 and gives /usr/bin/../lib/b.
        const char* slash = strrchr(current, '/');
        size_t directory = slash == nullptr ? 0 : static_cast<size_t>(slash - current) + 1;
        size_t length = strlen(target.text);
        size_t size = directory + length + 1;
        auto* joined = static_cast<char*>(stack_trace_alloc(state, size, error_callback, data));
        if (joined == nullptr) {
            release(state, &target, error_callback, data);
            return;
        }
        memcpy(joined, current, directory);
        memcpy(joined + directory, target.text, length + 1);
        release(state, &target, error_callback, data);
        // The old name can go only now, since the directory copied into JOINED may have come from
        // it.
        release(state, out, error_callback, data);
        out->text = joined;
        out->size = size;
        current = joined;
    }
}

// Opens PREFIX + MIDDLE + NAME, or gives -1. The first two carry lengths because a caller may pass
// the directory part of a longer path, which has no terminator there. The terminator of NAME
// closes the path.
int elf_try_debug_path(stack_trace_state* state, const char* prefix, size_t prefix_length, const char* middle,
                       size_t middle_length, const char* name, stack_trace_error_callback error_callback, void* data)
{
    size_t name_length = strlen(name);
    size_t size = prefix_length + middle_length + name_length + 1;
    auto* path = static_cast<char*>(stack_trace_alloc(state, size, error_callback, data));
    if (path == nullptr)
        return -1;
    memcpy(path, prefix, prefix_length);
    memcpy(path + prefix_length, middle, middle_length);
    memcpy(path + prefix_length + middle_length, name, name_length + 1);
    int missing = 0;
    int descriptor = stack_trace_open_file(path, error_callback, data, &missing);
    stack_trace_free(state, path, size, error_callback, data);
    return descriptor;
}

}  // namespace

// BUFFER must hold 33 + 2 * SIZE bytes: 25 for the directory, two hex digits for each id byte, one
// slash, and 7 for the suffix with its terminator. The first byte becomes a directory, so the id
// ab cd ef ends in ab/cdef.debug.
void elf_build_id_path(const unsigned char* build_id, size_t size, char* buffer)
{
    static const char digits[] = "0123456789abcdef";
    size_t at = sizeof build_id_directory - 1;
    memcpy(buffer, build_id_directory, at);
    for (size_t i = 0; i < size; ++i) {
        buffer[at++] = digits[build_id[i] >> 4];
        buffer[at++] = digits[build_id[i] & 0x0f];
        if (i == 0)
            buffer[at++] = '/';
    }
    memcpy(buffer + at, ".debug", sizeof ".debug");
}

int elf_open_build_id_file(stack_trace_state* state, const unsigned char* build_id, size_t size,
                           stack_trace_error_callback error_callback, void* data)
{
    if (size == 0)
        return -1;
    size_t length = 33 + 2 * size;
    auto* path = static_cast<char*>(stack_trace_alloc(state, length, error_callback, data));
    if (path == nullptr)
        return -1;
    elf_build_id_path(build_id, size, path);
    int missing = 0;
    int descriptor = stack_trace_open_file(path, error_callback, data, &missing);
    stack_trace_free(state, path, length, error_callback, data);
    return descriptor;
}

// For /usr/bin/tool and the link tool.debug, the order is /usr/bin/tool.debug,
// /usr/bin/.debug/tool.debug and /usr/lib/debug//usr/bin/tool.debug.
int elf_find_debug_by_link(stack_trace_state* state, const char* file, const char* link,
                           stack_trace_error_callback error_callback, void* data)
{
    // An absolute link names the file itself.
    if (link[0] == '/') {
        int missing = 0;
        return stack_trace_open_file(link, error_callback, data, &missing);
    }
    owned_string resolved{};
    resolve_links(state, file, error_callback, data, &resolved);
    const char* name = resolved.text != nullptr ? resolved.text : file;
    const char* slash = strrchr(name, '/');
    size_t directory = slash == nullptr ? 0 : static_cast<size_t>(slash - name) + 1;
    int descriptor = elf_try_debug_path(state, name, directory, "", 0, link, error_callback, data);
    if (descriptor < 0)
        descriptor = elf_try_debug_path(state, name, directory, local_debug_directory, sizeof local_debug_directory - 1,
                                        link, error_callback, data);
    if (descriptor < 0)
        descriptor = elf_try_debug_path(state, system_debug_directory, sizeof system_debug_directory - 1, name,
                                        directory, link, error_callback, data);
    // NAME may point into this string, so it must last until the final attempt.
    release(state, &resolved, error_callback, data);
    return descriptor;
}

uint32_t elf_file_crc32(int descriptor, stack_trace_error_callback error_callback, void* data)
{
    struct stat status;
    if (fstat(descriptor, &status) < 0) {
        error_callback(data, "fstat", errno);
        return 0;
    }
    // An empty file gives 0, the same value as a failure, so callers cannot tell the two apart.
    if (status.st_size <= 0)
        return 0;
    stack_trace_view view;
    if (!stack_trace_map_view(descriptor, 0, static_cast<size_t>(status.st_size), error_callback, data, &view))
        return 0;
    uint32_t crc =
        stack_trace_crc32(0, static_cast<const unsigned char*>(view.data), static_cast<size_t>(status.st_size));
    stack_trace_unmap_view(&view, error_callback, data);
    return crc;
}
