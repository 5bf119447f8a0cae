// Stack-trace reader: turns the running program's call stack into frames
// with source file, line and function, read from the program's own ELF and
// DWARF data. Never uses the C heap and never writes to standard error;
// every problem is reported through the caller's error callback.
#pragma once

#include <stdint.h>

struct stack_trace_state;

// Called once per frame (and once per inlined level). File and function may
// be null and line 0 when unknown. A non-zero result stops the walk.
using stack_trace_frame_callback = int (*)(void* data, uintptr_t pc, const char* file, int line, const char* function);

// errnum > 0: a system error number, the message names the failing operation
// or file; 0: the message says everything; -1: the information is absent.
using stack_trace_error_callback = void (*)(void* data, const char* message, int errnum);

// Name null and value and size 0 when no symbol covers the pc.
using stack_trace_symbol_callback = void (*)(void* data, uintptr_t pc, const char* name, uintptr_t value,
                                             uintptr_t size);

// Creates a state for the executable FILE (null: the running program). Null
// when no memory could be had (the error callback was told "mmap").
stack_trace_state* stack_trace_create_state(const char* file, int threaded, stack_trace_error_callback error_callback,
                                            void* data);

// Walks the caller's stack outwards, leaving out SKIP frames first. Returns
// the first non-zero frame-callback result, else 0.
int stack_trace_walk(stack_trace_state* state, int skip, stack_trace_frame_callback frame_callback,
                     stack_trace_error_callback error_callback, void* data);

// Reports the file, line and function of PC, one call per inlined level.
int stack_trace_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                        stack_trace_error_callback error_callback, void* data);

// Reports the ELF symbol covering PC. Returns 1 when the lookup ran.
int stack_trace_symbol_info(stack_trace_state* state, uintptr_t pc, stack_trace_symbol_callback symbol_callback,
                            stack_trace_error_callback error_callback, void* data);
