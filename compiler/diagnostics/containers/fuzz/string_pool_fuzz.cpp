// Interns the lines of the input, purging now and then, and checks that
// equal texts give one entry and different texts different entries.
#include "containers/string_pool.h"

#include "support/alloc_or_exit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Kept at file level because make_entry is given only the pool; each run frees its own nodes at
// the end.
std::vector<void*> nodes;

string_pool_entry* make_entry(string_pool*)
{
    void* node = calloc_or_exit(1, sizeof(string_pool_entry));
    nodes.push_back(node);
    return static_cast<string_pool_entry*>(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte only picks the size argument, 0 to 5, and belongs to no line; empty input has
    // no byte to read and uses 2.
    string_pool* pool = string_pool_create(size > 0 ? data[0] % 6 : 2);
    pool->alloc_entry = make_entry;
    std::map<std::string, string_pool_entry*> seen;
    std::size_t start = 1;
    // i also reaches size, so a last line without a newline is handled too: "a\nb" after the first
    // byte gives "a" and "b".
    for (std::size_t i = 1; i <= size; ++i) {
        if (i < size && data[i] != '\n')
            continue;
        std::string line(reinterpret_cast<const char*>(data) + start, i - start);
        start = i + 1;
        if (line == "!purge") {
            // Forget every entry whose text starts with 'p'.
            string_pool_purge(
                pool,
                [](void*, string_pool_entry* entry, void*) {
                    return entry->length > 0 && entry->text[0] == 'p' ? 1 : 0;
                },
                nullptr);
            // Repeats the purge on the model; otherwise a purged text interned again would be
            // compared with its old entry.
            for (auto it = seen.begin(); it != seen.end();)
                it = !it->first.empty() && it->first[0] == 'p' ? seen.erase(it) : std::next(it);
            continue;
        }
        auto* text = reinterpret_cast<const unsigned char*>(line.data());
        string_pool_entry* entry = string_pool_lookup(pool, text, line.size(), STRING_POOL_INSERT);
        // Lines can contain zero bytes, hence memcmp over the full length; a terminating zero must
        // still follow the text.
        if (entry->length != line.size() || std::memcmp(entry->text, text, line.size()) != 0 ||
            entry->text[line.size()] != 0)
            std::abort();
        // emplace keeps the pointer already stored for this text, so a repeated line must return
        // that same entry.
        auto [place, inserted] = seen.emplace(line, entry);
        if (!inserted && place->second != entry)
            std::abort();
    }
    // Looks up without inserting, so an entry lost during later insertions or purges shows up as a
    // mismatch.
    for (const auto& [text, entry] : seen)
        if (string_pool_lookup(pool, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               STRING_POOL_NO_INSERT) != entry)
            std::abort();
    string_pool_destroy(pool);
    for (void* node : nodes)
        std::free(node);
    // The vector outlives the call; pointers left in it would be freed again by the next run.
    nodes.clear();
    return 0;
}
