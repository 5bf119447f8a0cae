/*
 * Sorts an array in place by recursive halving: short runs go through a sorting network, longer
 * ones are merged from two sorted halves. The four entry points differ only in the comparison type
 * and in a complemented element size, which sort_with decodes into a lower network limit for
 * stable order. Scratch space for half the array is enough, because the recursion alternates
 * between sorting in place and sorting into another buffer.
 */
#include "containers/sort_elements.h"

#include "support/alloc_or_exit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t stack_scratch_bytes = 256;
constexpr std::size_t network_limit = 5;
// Up to three elements the network swaps neighbours only, so equal elements never pass each other.
// The four-element one compares 0 with 2: keys 2a, 2b, 1, 3 come out as 1, 2b, 2a, 3.
constexpr std::size_t stable_network_limit = 3;

// Exactly one of the two comparison pointers is set; data goes with the second.
struct sort_context {
    std::size_t size;
    std::size_t network_limit;
    sort_compare_fn compare;
    sort_compare_data_fn compare_with_data;
    void* data;

    bool below(const char* a, const char* b) const
    {
        int result = compare != nullptr ? compare(a, b) : compare_with_data(a, b, data);
        return result < 0;
    }
};

void move_element(char* to, const char* from, std::size_t size)
{
    // Going through a local word by memcpy puts no alignment demand on the elements.
    if (size == 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        std::memcpy(to, &word, 8);
    } else if (size == 4) {
        std::uint32_t word;
        std::memcpy(&word, from, 4);
        std::memcpy(to, &word, 4);
    } else {
        std::memmove(to, from, size);
    }
}

void exchange_if_below(const sort_context& context, const char** e, int i, int j)
{
    // Only a strictly smaller later element moves forward; a tie stays put.
    if (context.below(e[j], e[i])) {
        const char* t = e[i];
        e[i] = e[j];
        e[j] = t;
    }
}

// Sorts up to five elements by a network of compare-exchanges on references,
// then writes them to out, which may be the input itself.
void network_sort(const sort_context& context, char* in, std::size_t n, char* out)
{
    static constexpr int pairs2[][2] = {{0, 1}};
    static constexpr int pairs3[][2] = {{0, 1}, {1, 2}, {0, 1}};
    static constexpr int pairs4[][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
    static constexpr int pairs5[][2] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {1, 4}, {0, 2}, {1, 3}, {1, 2}};
    const std::size_t size = context.size;
    const char* e[5];
    for (std::size_t i = 0; i < n; ++i)
        e[i] = in + i * size;
    auto run = [&](const auto& pairs) {
        for (const auto& pair : pairs)
            exchange_if_below(context, e, pair[0], pair[1]);
    };
    switch (n) {
    case 2:
        run(pairs2);
        break;
    case 3:
        run(pairs3);
        break;
    case 4:
        run(pairs4);
        break;
    case 5:
        run(pairs5);
        break;
    default:
        break;
    }
    if (in != out) {
        for (std::size_t i = 0; i < n; ++i)
            move_element(out + i * size, e[i], size);
        return;
    }
    // In place: each element is read before its place is overwritten.
    unsigned char held[5][stack_scratch_bytes];
    if (size <= stack_scratch_bytes) {
        for (std::size_t i = 0; i < n; ++i)
            std::memcpy(held[i], e[i], size);
        for (std::size_t i = 0; i < n; ++i)
            std::memcpy(out + i * size, held[i], size);
        return;
    }
    char* copy = static_cast<char*>(malloc_or_exit(n * size));
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(copy + i * size, e[i], size);
    std::memcpy(out, copy, n * size);
    std::free(copy);
}

// Merges the sorted left run (left_count elements) with the sorted right run,
// which already lies at the end of out; ties take the left element.
void merge_runs(const sort_context& context, const char* left, std::size_t left_count, char* right,
                std::size_t right_count, char* out)
{
    const std::size_t size = context.size;
    const char* last_left = left + (left_count - 1) * size;
    // The runs are already in order when the right one starts no lower than the left one ends. The
    // right run lies in place, so only the left one is copied.
    if (!context.below(right, last_left)) {
        std::memcpy(out, left, left_count * size);
        return;
    }
    const char* left_end = left + left_count * size;
    const char* right_end = right + right_count * size;
    while (left < left_end && right < right_end) {
        if (context.below(right, left)) {
            move_element(out, right, size);
            right += size;
        } else {
            move_element(out, left, size);
            left += size;
        }
        out += size;
    }
    // If the left run empties first, the rest of the right run already sits at its final position.
    if (left < left_end)
        std::memmove(out, left, static_cast<std::size_t>(left_end - left));
}

// Sorts n elements from in to out. scratch is written only when the two are the same, and must
// then hold n / 2 elements; when they differ, the input may be overwritten as work space.
void merge_sort(const sort_context& context, char* in, std::size_t n, char* out, char* scratch)
{
    if (n <= context.network_limit) {
        network_sort(context, in, n, out);
        return;
    }
    const std::size_t size = context.size;
    std::size_t left_count = n / 2;
    std::size_t right_count = n - left_count;
    char* right_out = out + left_count * size;
    // If the buffers differ, sorting the right half first frees its old place as scratch for the
    // left half. If they are the same, that place holds sorted elements, but the left half then
    // goes to another buffer and leaves its scratch argument untouched.
    merge_sort(context, in + left_count * size, right_count, right_out, scratch);
    char* left_place = in == out ? scratch : in;
    merge_sort(context, in, left_count, left_place, in + left_count * size);
    merge_runs(context, left_place, left_count, right_out, right_count, out);
}

void sort_with(sort_context context, void* base, std::size_t count)
{
    if (count < 2)
        return;
    auto signed_size = static_cast<std::ptrdiff_t>(context.size);
    context.network_limit = network_limit;
    // An element size of 8 arrives as ~8, which is -9 when signed; complementing again restores 8.
    if (signed_size < 0) {
        context.size = ~context.size;
        context.network_limit = stable_network_limit;
    }
    // 64 elements of 8 bytes need 32 * 8 = 256 bytes and stay on the stack; 66 need 264 and take
    // the heap.
    std::size_t scratch_bytes = (count / 2) * context.size;
    alignas(16) char stack_scratch[stack_scratch_bytes];
    char* scratch =
        scratch_bytes <= sizeof stack_scratch ? stack_scratch : static_cast<char*>(malloc_or_exit(scratch_bytes));
    merge_sort(context, static_cast<char*>(base), count, static_cast<char*>(base), scratch);
    if (scratch != stack_scratch)
        std::free(scratch);
}

}  // namespace

void sort_elements(void* base, std::size_t count, std::size_t size, sort_compare_fn compare)
{
    sort_with({size, 0, compare, nullptr, nullptr}, base, count);
}

void sort_elements_with_data(void* base, std::size_t count, std::size_t size, sort_compare_data_fn compare, void* data)
{
    sort_with({size, 0, nullptr, compare, data}, base, count);
}

void stable_sort_elements(void* base, std::size_t count, std::size_t size, sort_compare_fn compare)
{
    sort_elements(base, count, ~size, compare);
}

void stable_sort_elements_with_data(void* base, std::size_t count, std::size_t size, sort_compare_data_fn compare,
                                    void* data)
{
    sort_elements_with_data(base, count, ~size, compare, data);
}
