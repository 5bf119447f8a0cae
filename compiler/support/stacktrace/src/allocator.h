// Page allocator with a small free list, growable buffers and read-only
// file views of the stack-trace reader.
#pragma once

#include <stddef.h>

#include "stack_trace_state.h"

// Lies at the start of a free block; size counts the whole block, this header included.
struct stack_trace_free_node {
    stack_trace_free_node* next;
    size_t size;
};

// The first used bytes from base hold data and the next spare bytes are free to fill. A zeroed
// vector is a valid empty one.
struct stack_trace_vector {
    void* base;
    size_t used;
    size_t spare;
};

// data points at the requested offset, while base and length describe the whole mapping and are
// what unmapping needs.
struct stack_trace_view {
    const void* data;
    void* base;
    size_t length;
};

void* stack_trace_alloc(stack_trace_state* state, size_t size, stack_trace_error_callback error_callback, void* data);
// Blocks carry no size of their own, so the caller must pass it.
void stack_trace_free(stack_trace_state* state, void* address, size_t size, stack_trace_error_callback error_callback,
                      void* data);
void stack_trace_free_list_insert(stack_trace_state* state, void* address, size_t size);

// Returns the start of the n added bytes, or null on failure.
void* stack_trace_vector_extend(stack_trace_state* state, size_t n, stack_trace_error_callback error_callback,
                                void* data, stack_trace_vector* vector);
// Returns the finished contents and leaves the vector empty, ready to collect the next block.
void* stack_trace_vector_detach(stack_trace_state* state, stack_trace_vector* vector,
                                stack_trace_error_callback error_callback, void* data);
int stack_trace_vector_shrink(stack_trace_state* state, stack_trace_vector* vector,
                              stack_trace_error_callback error_callback, void* data);

int stack_trace_map_view(int descriptor, long long offset, size_t size, stack_trace_error_callback error_callback,
                         void* data, stack_trace_view* view);
void stack_trace_unmap_view(stack_trace_view* view, stack_trace_error_callback error_callback, void* data);
