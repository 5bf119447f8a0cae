// The seen-file table: writing, loading and searching it.

#include "preprocessor/seen_file_table.h"

#include "files/file_tables.h"
#include "files/open_failure.h"
#include "files/seen_file_search.h"

#include "support/alloc_or_exit.h"
#include "support/md5.h"
#include "support/unlocked_streams.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Written and read as raw bytes, so the layout is the file format. The zero bytes fill what would
// otherwise be padding, and loading rejects a header where they are not zero.
struct seen_file_header {
    std::uint64_t count;
    unsigned char has_once_only;
    unsigned char zero[7];
};

// The field order is also the sort order, because entries are compared as raw bytes: size first,
// then digest, then once_only. Moving a field would break the search in compare_key.
struct seen_file_entry {
    std::int64_t size;
    unsigned char digest[16];
    unsigned char once_only;
    unsigned char zero[7];
};

static_assert(sizeof(seen_file_header) == 16 && sizeof(seen_file_entry) == 32);

// The loaded table: its header and its entries, sorted.
struct seen_file_table {
    seen_file_header header;
    seen_file_entry* entries;
};

seen_file_table* process_table = nullptr;

// Frees the entries before the struct that points to them and resets the pointer, so a second call
// does nothing.
void drop_table()
{
    if (process_table) {
        std::free(process_table->entries);
        std::free(process_table);
        process_table = nullptr;
    }
}

// This is byte order, not numeric order: on a little-endian machine size 256 (00 01 ...) sorts
// before size 1 (01 00 ...). compare_key has to compare the same way for the binary search to
// work.
int compare_entries(const void* a, const void* b) { return std::memcmp(a, b, sizeof(seen_file_entry)); }

bool all_zero(const unsigned char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i])
            return false;
    return true;
}

// The state of one search. The digest is filled in on first need, so digest means nothing until
// digest_ready is set.
struct seen_file_key {
    std::int64_t size;
    unsigned char digest[16];
    bool digest_ready;
    bool check_included;
    const include_file* file;
};

int compare_key(seen_file_key& key, const seen_file_entry& entry)
{
    if (int order = std::memcmp(&key.size, &entry.size, sizeof key.size))
        return order;
    // Hashing waits until an entry of equal size turns up, so a file whose size matches no probed
    // entry is never hashed. The file's text is read here, and later probes reuse the result.
    if (!key.digest_ready) {
        md5_of_buffer(key.file->source.buffer, static_cast<std::size_t>(key.size), key.digest);
        key.digest_ready = true;
    }
    if (int order = std::memcmp(key.digest, entry.digest, sizeof key.digest))
        return order;
    // For equal size and digest, an entry with once_only 0 sorts before its twin with 1. When only
    // once-only entries count, returning 1 on the first sends the search to the right, where the
    // twin would be.
    return key.check_included || entry.once_only ? 0 : 1;
}

// The digest of a file whose text is not at hand, read again from its path.
bool digest_from_disk(cpp_engine* engine, include_file* file, unsigned char* digest)
{
    // Opening the file overwrites the descriptor in the include_file, so each way out puts the
    // caller's value back.
    const int saved_descriptor = file->source.descriptor;
    if (!open_include_file(file)) {
        report_open_failure(engine, file, false, 0);
        file->source.descriptor = saved_descriptor;
        return false;
    }
    std::FILE* stream = wrap_fd_unlocked_stream(file->source.descriptor, "rb");
    if (!stream) {
        close_include_file(file);
        file->source.descriptor = saved_descriptor;
        return false;
    }
    const bool read = md5_of_stream(stream, digest) == 0;
    // Closing the stream also closes the descriptor it wraps, so close_include_file is needed only
    // on the path where no stream was made.
    std::fclose(stream);
    file->source.descriptor = saved_descriptor;
    return read;
}

// Hashes the text in memory when it is still valid and otherwise reads the file again. On failure
// the entry is left partly filled, and the caller gives up the whole table.
bool fill_entry(cpp_engine* engine, include_file* file, seen_file_entry& entry)
{
    entry.once_only = file->once_only;
    if (file->source.buffer_valid)
        md5_of_buffer(file->source.buffer, static_cast<std::size_t>(file->source.size), entry.digest);
    else if (!digest_from_disk(engine, file, entry.digest))
        return false;
    entry.size = file->source.size;
    return true;
}

bool valid_entry(const seen_file_entry& entry)
{
    // once_only is limited to 0 and 1 and the filler to zero, since both take part in the
    // byte-wise ordering.
    return entry.once_only <= 1 && all_zero(entry.zero, sizeof entry.zero);
}

// Entries are read in slices, so that a bogus count fails at the end of the
// stream instead of asking for its whole size at once.
constexpr std::uint64_t ENTRIES_PER_SLICE = 4096;

// Returns a block the caller must free, or null on a short read or an invalid entry, with the
// partial block already freed.
seen_file_entry* read_entries(std::FILE* stream, std::uint64_t count)
{
    seen_file_entry* entries = nullptr;
    std::uint64_t done = 0;
    while (done < count) {
        // For a count of 10000 the slices are 4096, 4096 and 1808. Comparing count - done, rather
        // than adding to done, cannot overflow because done < count here.
        const std::uint64_t slice = count - done < ENTRIES_PER_SLICE ? count - done : ENTRIES_PER_SLICE;
        entries = static_cast<seen_file_entry*>(realloc_or_exit(entries, (done + slice) * sizeof(seen_file_entry)));
        if (std::fread(entries + done, sizeof(seen_file_entry), slice, stream) != slice) {
            std::free(entries);
            return nullptr;
        }
        for (std::uint64_t i = done; i < done + slice; ++i)
            if (!valid_entry(entries[i])) {
                std::free(entries);
                return nullptr;
            }
        done += slice;
    }
    // An empty table is valid, so it gets a one-byte block; null is kept for failure.
    return entries ? entries : static_cast<seen_file_entry*>(malloc_or_exit(1));
}

}  // namespace

bool _cpp_write_file_entries(cpp_engine* engine, std::FILE* stream)
{
    // Counting all files gives an upper limit for the array; the loop below may use fewer slots.
    std::size_t files = 0;
    for (const include_file* file = engine->internals->all_files; file; file = file->next_file)
        ++files;
    seen_file_header header{};
    // Zeroed memory matters: fill_entry does not touch the filler bytes, and these must be zero
    // for sorting and for valid_entry on loading.
    auto* entries = static_cast<seen_file_entry*>(calloc_or_exit(files, sizeof(seen_file_entry)));
    std::size_t used = 0;
    for (include_file* file = engine->internals->all_files; file; file = file->next_file) {
        // Files that were not to be read, failed to open or were never pushed have no place in the
        // table.
        if (file->dont_read || file->source.saved_errno || file->push_count == 0)
            continue;
        if (!fill_entry(engine, file, entries[used])) {
            std::free(entries);
            return false;
        }
        header.has_once_only |= entries[used].once_only;
        ++used;
    }
    // seen_file_table_matches searches by halves and depends on this order.
    std::qsort(entries, used, sizeof(seen_file_entry), compare_entries);
    header.count = used;

    // Header and entries go out in a single write, so one result covers both. With no entries the
    // block is just the 16-byte header.
    const std::size_t size = sizeof header + used * sizeof(seen_file_entry);
    auto* block = static_cast<unsigned char*>(malloc_or_exit(size));
    std::memcpy(block, &header, sizeof header);
    if (used)
        std::memcpy(block + sizeof header, entries, used * sizeof(seen_file_entry));
    const bool written = std::fwrite(block, size, 1, stream) == 1;
    std::free(block);
    std::free(entries);
    return written;
}

bool _cpp_load_file_entries(cpp_engine*, std::FILE* stream)
{
    // The old table goes first, so after a failed load there is no table at all rather than a
    // stale one.
    drop_table();
    seen_file_header header;
    if (std::fread(&header, sizeof header, 1, stream) != 1 || header.has_once_only > 1 ||
        !all_zero(header.zero, sizeof header.zero))
        return false;
    seen_file_entry* entries = read_entries(stream, header.count);
    if (!entries)
        return false;
    process_table = static_cast<seen_file_table*>(malloc_or_exit(sizeof(seen_file_table)));
    process_table->header = header;
    process_table->entries = entries;
    return true;
}

bool seen_file_table_loaded() { return process_table != nullptr; }

bool seen_file_table_has_once_only() { return process_table && process_table->header.has_once_only; }

bool seen_file_table_matches(const include_file* file, bool check_included)
{
    if (!process_table)
        return false;
    seen_file_key key{file->source.size, {}, false, check_included, file};
    // The range still to be searched is [low, high). An empty table starts with low equal to high
    // and falls through to false.
    std::uint64_t low = 0;
    std::uint64_t high = process_table->header.count;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        const int order = compare_key(key, process_table->entries[middle]);
        if (order == 0)
            return true;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return false;
}
