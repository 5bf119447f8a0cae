// The extended interface: syntax word, counted compile, searches over a
// range of start positions and caller-visible registers.
#include "fileutils/pattern.h"

#include "automaton.h"
#include "pattern_compile.h"
#include "pattern_messages.h"
#include "pattern_search.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

// Searches a subject of one or two pieces for a compiled pattern over a range of start offsets,
// returning -1 when nothing matches and -2 on failure. The public search and match calls end in
// search_common; the split variants first go through split_common, which makes one contiguous
// subject of the pieces. search_common clamps the range, takes the automaton's lock, runs the
// search and lets copy_registers hand over the spans. The syntax word is global state that
// pattern_compile_with_syntax reads, so it has to be set before that call.
std::uint64_t pattern_default_syntax = 0;

// Hands back the old word so that a caller can restore it after compiling with its own.
std::uint64_t pattern_set_syntax(std::uint64_t syntax)
{
    std::uint64_t previous = pattern_default_syntax;
    pattern_default_syntax = syntax;
    return previous;
}

const char* pattern_compile_with_syntax(const char* pattern, std::int64_t length, pattern_buffer* buffer)
{
    // Both flags are written before the compile and replace whatever the caller stored in them.
    // With no_subexpressions set, search_common ignores its registers argument.
    buffer->no_subexpressions = (pattern_default_syntax & SYN_NO_REGISTERS) ? 1 : 0;
    buffer->anchors_at_newline = 1;
    int err = pattern_compile_internal(buffer, pattern, length, pattern_default_syntax);
    if (err == PATTERN_OK)
        return nullptr;
    return pattern_message_text(err);
}

namespace {

// Copies spans into the registers; false when storage cannot be had.
bool copy_registers(pattern_buffer& buffer, match_registers& regs, const std::vector<match_span>& spans)
{
    const std::uint64_t n = spans.size();
    // Storage is allocated when there is none yet and grown when engine-managed arrays are too
    // short; caller arrays are not resized. One slot beyond the spans is allocated: with 2 groups
    // n is 3, so 4 slots are made and slot 3 reads -1.
    if (buffer.regs_allocation == REGISTER_STORAGE_NONE ||
        (buffer.regs_allocation == REGISTER_STORAGE_ENGINE && n + 1 > regs.count)) {
        // Without storage the pointers in regs may hold anything, so realloc is given null and
        // acts as malloc.
        auto* starts = static_cast<std::int64_t*>(std::realloc(
            buffer.regs_allocation == REGISTER_STORAGE_NONE ? nullptr : regs.starts, (n + 1) * sizeof(std::int64_t)));
        if (!starts)
            return false;
        regs.starts = starts;
        auto* ends = static_cast<std::int64_t*>(std::realloc(
            buffer.regs_allocation == REGISTER_STORAGE_NONE ? nullptr : regs.ends, (n + 1) * sizeof(std::int64_t)));
        if (!ends)
            return false;
        regs.ends = ends;
        regs.count = n + 1;
        buffer.regs_allocation = REGISTER_STORAGE_ENGINE;
    }
    // The loop runs to regs.count, not n, so that longer arrays keep no spans from an earlier
    // search.
    for (std::uint64_t i = 0; i < regs.count; ++i) {
        regs.starts[i] = i < n ? spans[i].start : -1;
        regs.ends[i] = i < n ? spans[i].end : -1;
    }
    return true;
}

std::int64_t search_common(pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                           std::int64_t range, std::int64_t stop, match_registers* regs, bool want_length)
{
    if (start < 0 || start > length)
        return -1;
    // Start 5 with range -3 gives last_start 2; start 8 with range 5 in a text of length 10 gives
    // 10. Overflow is tested first, since a wrapped sum could look like a valid offset.
    std::int64_t last_start;
    if (range >= 0) {
        if (__builtin_add_overflow(start, range, &last_start) || last_start > length)
            last_start = length;
    } else {
        if (__builtin_add_overflow(start, range, &last_start) || last_start < 0)
            last_start = 0;
    }
    if (!buffer->automaton)
        return -1;
    // Held until return, so the lazy build of the map and the change of regs_allocation also
    // happen under it.
    std::lock_guard<std::mutex> guard(buffer->automaton->lock);
    int eflags = 0;
    if (buffer->not_at_line_start)
        eflags |= REG_NOTBOL;
    if (buffer->not_at_line_end)
        eflags |= REG_NOTEOL;
    // The map is built only when several start offsets are tried going forward; a single position
    // or a backward range does not trigger the build.
    if (start < last_start && buffer->first_byte_map && !buffer->first_byte_map_valid)
        pattern_build_first_byte_map(buffer);

    // Slot 0 is the whole match, hence one more than the groups. Caller arrays that are too short
    // limit the request: 3 groups and a count of 2 give 2 spans. At least one span is always
    // requested, because the return value is read from spans[0].
    std::size_t span_count = buffer->re_nsub + 1;
    if (!regs || buffer->no_subexpressions) {
        span_count = 1;
        regs = nullptr;
    } else if (buffer->regs_allocation == REGISTER_STORAGE_CALLER && regs->count <= buffer->re_nsub) {
        span_count = regs->count;
        if (span_count == 0) {
            span_count = 1;
            regs = nullptr;
        }
    }
    std::vector<match_span> spans;
    try {
        spans.resize(span_count);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int err =
        pattern_search_internal(buffer, subject, length, start, last_start, stop, span_count, spans.data(), eflags);
    if (err == REG_NOMATCH)
        return -1;
    if (err)
        return -2;
    if (regs && !copy_registers(*buffer, *regs, spans)) {
        buffer->regs_allocation = REGISTER_STORAGE_NONE;
        return -2;
    }
    // The length is measured from start, which is where the match begins when the range is 0, as
    // in the match calls.
    return want_length ? spans[0].end - start : spans[0].start;
}

// Joins two pieces when both are present; `joined` keeps the storage.
const char* join_pieces(const char* first, std::int64_t first_length, const char* second, std::int64_t second_length,
                        std::vector<char>& joined)
{
    // An empty piece means no copy, so the result may point into the caller's memory instead of
    // `joined`.
    if (first_length == 0)
        return second;
    if (second_length == 0)
        return first;
    joined.resize(static_cast<std::size_t>(first_length + second_length));
    std::memcpy(joined.data(), first, static_cast<std::size_t>(first_length));
    std::memcpy(joined.data() + first_length, second, static_cast<std::size_t>(second_length));
    return joined.data();
}

// Offsets count through both pieces: with 3 and 4 bytes, offset 5 is byte 2 of the second. The
// lengths are checked before joining, and `joined` lives until the search has returned.
std::int64_t split_common(pattern_buffer* buffer, const char* first, std::int64_t first_length, const char* second,
                          std::int64_t second_length, std::int64_t start, std::int64_t range, match_registers* regs,
                          std::int64_t stop, bool want_length)
{
    std::int64_t total;
    if (first_length < 0 || second_length < 0 || stop < 0 ||
        __builtin_add_overflow(first_length, second_length, &total))
        return -2;
    std::vector<char> joined;
    const char* subject;
    try {
        subject = join_pieces(first, first_length, second, second_length, joined);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return search_common(buffer, subject, total, start, range, stop, regs, want_length);
}

}  // namespace

std::int64_t pattern_search_from(pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                                 std::int64_t range, match_registers* regs)
{
    return search_common(buffer, subject, length, start, range, length, regs, false);
}

std::int64_t pattern_match_at(pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                              match_registers* regs)
{
    // Range 0 leaves start as the only offset tried. A result of 0 is an empty match, not a
    // failure.
    return search_common(buffer, subject, length, start, 0, length, regs, true);
}

std::int64_t pattern_search_from_split(pattern_buffer* buffer, const char* first, std::int64_t first_length,
                                       const char* second, std::int64_t second_length, std::int64_t start,
                                       std::int64_t range, match_registers* regs, std::int64_t stop)
{
    return split_common(buffer, first, first_length, second, second_length, start, range, regs, stop, false);
}

std::int64_t pattern_match_at_split(pattern_buffer* buffer, const char* first, std::int64_t first_length,
                                    const char* second, std::int64_t second_length, std::int64_t start,
                                    match_registers* regs, std::int64_t stop)
{
    return split_common(buffer, first, first_length, second, second_length, start, 0, regs, stop, true);
}

// Arrays given with a non-zero count become engine-managed: a later search that needs more slots
// passes them to realloc, so they must come from malloc. A zero count makes the next search that
// fills registers allocate new ones.
void pattern_set_registers(pattern_buffer* buffer, match_registers* regs, std::uint64_t count, std::int64_t* starts,
                           std::int64_t* ends)
{
    if (count) {
        buffer->regs_allocation = REGISTER_STORAGE_ENGINE;
        regs->count = count;
        regs->starts = starts;
        regs->ends = ends;
        return;
    }
    buffer->regs_allocation = REGISTER_STORAGE_NONE;
    regs->count = 0;
    regs->starts = nullptr;
    regs->ends = nullptr;
}
