// Deterministic in-place sorting of fixed-size elements: sorting networks up
// to five elements, merge sort above. The comparison may see copies of the
// elements, so it must look only at their contents.
#pragma once

#include <cstddef>

using sort_compare_fn = int (*)(const void*, const void*);
using sort_compare_data_fn = int (*)(const void*, const void*, void*);

void sort_elements(void* base, std::size_t count, std::size_t size, sort_compare_fn compare);
void sort_elements_with_data(void* base, std::size_t count, std::size_t size, sort_compare_data_fn compare, void* data);
// Elements that compare equal keep their order. The plain variants read an
// element size whose complement was passed (negative as a signed number) as
// this request.
void stable_sort_elements(void* base, std::size_t count, std::size_t size, sort_compare_fn compare);
void stable_sort_elements_with_data(void* base, std::size_t count, std::size_t size, sort_compare_data_fn compare,
                                    void* data);
