// In-place quicksort whose recursion depth stays logarithmic.
#include <string.h>

#include "dwarf_reader.h"

namespace {

void swap_records(char* a, char* b, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        char t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

}  // namespace

void stack_trace_sort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*))
{
    auto* records = static_cast<char*>(base);
    while (count > 1) {
        // The middle record becomes the pivot, so input that is already sorted splits evenly; it
        // waits at index 0 during the scan.
        swap_records(records, records + (count / 2) * size, size);
        size_t mid = 0;
        for (size_t i = 1; i < count; ++i) {
            // Records 1 to mid are smaller than the pivot; equal ones stay to the right of them.
            if (compare(records, records + i * size) > 0) {
                ++mid;
                if (i != mid)
                    swap_records(records + i * size, records + mid * size, size);
            }
        }
        if (mid > 0)
            swap_records(records, records + mid * size, size);
        // Elements before MID are smaller than the pivot at MID.
        size_t left = mid;
        size_t right = count - mid - 1;
        // The nested call gets the shorter side, under half of the records, and the loop keeps the
        // longer one: 1000 records nest fewer than ten calls deep.
        if (left < right) {
            stack_trace_sort(records, left, size, compare);
            records += (mid + 1) * size;
            count = right;
        } else {
            stack_trace_sort(records + (mid + 1) * size, right, size, compare);
            count = left;
        }
    }
}
