/*
 * Walks the slots of a string pool once to total its texts, then prints counts, sizes, probe rates
 * and the spread of text lengths to stderr. Byte counts are shortened with a unit letter, and the
 * spread comes from a small Newton square root.
 */
#include "containers/string_pool.h"

#include "containers/container_checks.h"

#include <cstdio>

namespace {

struct scaled {
    unsigned long value;
    char unit;
};

scaled scale(unsigned long value)
{
    // Units change at ten times their size, so at least two digits remain: 10239 is printed whole,
    // 10240 as 10k.
    if (value < 10240)
        return {value, ' '};
    if (value < 10UL * 1024 * 1024)
        return {value / 1024, 'k'};
    return {value / (1024 * 1024), 'M'};
}

// The all-ones pointer must stay the same as the deleted marker used by the pool itself.
bool is_live(const string_pool_entry* entry)
{
    return entry != nullptr && entry != reinterpret_cast<string_pool_entry*>(~std::uintptr_t{0});
}

}  // namespace

double approx_sqrt(double x)
{
    if (x < 0)
        container_check_failed("quenmar/symtab", 357, "approx_sqrt");
    // Returned early, as the step below would divide by zero.
    if (x == 0)
        return 0;
    // For x above 1 the start lies above the root and the steps come down to it: 4, 2.5, 2.05,
    // about 2.0006, and so on towards 2.
    double s = x;
    double d;
    do {
        d = (s * s - x) / (2 * s);
        s -= d;
    } while (d > .0001);
    return s;
}

void string_pool_dump_statistics(string_pool* pool)
{
    unsigned long total_bytes = 0;
    unsigned long live = 0;
    unsigned long deleted = 0;
    unsigned long longest = 0;
    double sum_of_squares = 0;
    for (std::uint32_t i = 0; i < pool->slot_count; ++i) {
        const string_pool_entry* entry = pool->slots[i];
        if (entry == nullptr)
            continue;
        if (!is_live(entry)) {
            ++deleted;
            continue;
        }
        total_bytes += entry->length;
        sum_of_squares += static_cast<double>(entry->length) * entry->length;
        if (entry->length > longest)
            longest = entry->length;
        ++live;
    }
    unsigned long n = pool->element_count;
    double searches = pool->searches;
    std::fprintf(stderr, "\nString pool\n%-32s%lu\n", "entries:", n);
    std::fprintf(stderr, "%-32s%lu (%.2f%%)\n", "identifiers:", live, n != 0 ? live * 100.0 / n : 0.0);
    std::fprintf(stderr, "%-32s%lu\n", "slots:", static_cast<unsigned long>(pool->slot_count));
    std::fprintf(stderr, "%-32s%lu\n", "deleted:", deleted);
    scaled bytes = scale(total_bytes);
    if (pool->alloc_text != nullptr) {
        std::fprintf(stderr, "%-32s%lu%c\n", "TOVGC bytes:", bytes.value, bytes.unit);
    } else {
        // total_bytes holds only live texts without terminators, so terminators and purged texts
        // appear as overhead.
        scaled overhead = scale(obstack_bytes_used(&pool->text_store) - total_bytes);
        std::fprintf(stderr, "%-32s%lu%c (%lu%c overhead)\n", "obstack bytes:", bytes.value, bytes.unit, overhead.value,
                     overhead.unit);
    }
    scaled table = scale(static_cast<unsigned long>(pool->slot_count) * 8);
    std::fprintf(stderr, "%-32s%lu%c\n", "table size:", table.value, table.unit);
    std::fprintf(stderr, "%-32s%.4f\n", "coll/search:", searches != 0 ? pool->collisions / searches : 0.0);
    std::fprintf(stderr, "%-32s%.4f\n", "ins/search:", searches != 0 ? n / searches : 0.0);
    double average = n != 0 ? static_cast<double>(total_bytes) / n : 0.0;
    // Rounding can leave this slightly below zero, which approx_sqrt rejects, hence the clamp
    // where it is printed.
    double variance = n != 0 ? sum_of_squares / n - average * average : 0.0;
    std::fprintf(stderr, "%-32s%.2f bytes (+/- %.2f)\n", "avg. entry:", average,
                 approx_sqrt(variance > 0 ? variance : 0));
    std::fprintf(stderr, "%-32s%lu\n", "longest entry:", longest);
}
