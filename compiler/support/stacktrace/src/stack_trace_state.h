// The reader's state record and the lookup-function types shared by its parts.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "support/stack_trace.h"

using stack_trace_lookup_function = int (*)(stack_trace_state* state, uintptr_t pc,
                                            stack_trace_frame_callback frame_callback,
                                            stack_trace_error_callback error_callback, void* data);

using stack_trace_symbol_function = void (*)(stack_trace_state* state, uintptr_t pc,
                                             stack_trace_symbol_callback symbol_callback,
                                             stack_trace_error_callback error_callback, void* data);

struct stack_trace_free_node;

struct stack_trace_state {
    const char* file;
    int threaded;
    stack_trace_lookup_function lookup_function;
    void* lookup_data;
    stack_trace_symbol_function symbol_function;
    void* symbol_data;
    int setup_failed;
    int lock_word;
    stack_trace_free_node* free_list;
};

// Lets a symbol lookup answer a frame request.
struct stack_trace_symbol_bridge {
    stack_trace_frame_callback frame_callback;
    stack_trace_error_callback error_callback;
    void* data;
    int result;
};

void stack_trace_symbol_to_frame(void* bridge, uintptr_t pc, const char* name, uintptr_t value, uintptr_t size);
void stack_trace_symbol_error_to_frame(void* bridge, const char* message, int errnum);

// Opens PATH read-only with close-on-exec. With MISSING given, a file that
// does not exist or may not be read only sets *MISSING; other failures are
// reported with the path and errno.
int stack_trace_open_file(const char* path, stack_trace_error_callback error_callback, void* data, int* missing);
int stack_trace_close_file(int descriptor, stack_trace_error_callback error_callback, void* data);

// Runs the one-time set-up of file/line information; 1 when it is usable.
int stack_trace_fileline_setup(stack_trace_state* state, stack_trace_error_callback error_callback, void* data);

// Loads and stores that are atomic (acquire/release) on a threaded state.
template <typename T>
inline T stack_trace_load(const stack_trace_state* state, T* place)
{
    if (!state->threaded)
        return *place;
    return __atomic_load_n(place, __ATOMIC_ACQUIRE);
}

template <typename T>
inline void stack_trace_store(const stack_trace_state* state, T* place, T value)
{
    if (!state->threaded) {
        *place = value;
        return;
    }
    __atomic_store_n(place, value, __ATOMIC_RELEASE);
}

// Appends NODE (whose link is null) at the end of a list whose links sit at
// LINK_OF(node); with threading by compare-and-swap on the null link.
template <typename Node>
inline void stack_trace_list_append(const stack_trace_state* state, Node** head, Node* node)
{
    for (;;) {
        Node** link = head;
        for (Node* next = stack_trace_load(state, link); next != nullptr; next = stack_trace_load(state, link))
            link = &next->next;
        if (!state->threaded) {
            *link = node;
            return;
        }
        Node* expected = nullptr;
        if (__atomic_compare_exchange_n(link, &expected, node, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED))
            return;
    }
}
