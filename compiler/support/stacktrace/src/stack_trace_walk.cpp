// Public operations: state creation, the stack walk and per-pc requests.
#include <string.h>
#include <unwind.h>

#include "allocator.h"

namespace {

// Carries the arguments of stack_trace_walk through the unwinder's single opaque pointer; result
// brings back the last callback value.
struct stack_trace_walk_data {
    int skip;
    stack_trace_state* state;
    stack_trace_frame_callback frame_callback;
    stack_trace_error_callback error_callback;
    void* data;
    int result;
    int may_allocate;
};

_Unwind_Reason_Code stack_trace_unwind_step(_Unwind_Context* context, void* opaque)
{
    auto* walk = static_cast<stack_trace_walk_data*>(opaque);
    int in_signal_frame = 0;
    uintptr_t pc = _Unwind_GetIPInfo(context, &in_signal_frame);
    // Skipped frames leave result at 0 and call nothing.
    if (walk->skip > 0) {
        --walk->skip;
        return _URC_NO_REASON;
    }
    // A return address points past its call and may already belong to the next line or function,
    // so one byte is taken off to land inside the call. In a signal frame the pc is the
    // interrupted instruction itself and stays as it is.
    if (!in_signal_frame)
        --pc;
    // Without memory no lookup is tried: the callback gets the bare pc, with no file, line or
    // function.
    if (!walk->may_allocate)
        walk->result = walk->frame_callback(walk->data, pc, nullptr, 0, nullptr);
    else
        walk->result = stack_trace_pc_info(walk->state, pc, walk->frame_callback, walk->error_callback, walk->data);
    // A non-zero callback result ends the walk and becomes the return value of stack_trace_walk.
    return walk->result != 0 ? _URC_END_OF_STACK : _URC_NO_REASON;
}

}  // namespace

// Allocation itself needs a state, so a zeroed one on the stack serves for the first request. Only
// the pointer FILE is stored, not the text.
stack_trace_state* stack_trace_create_state(const char* file, int threaded, stack_trace_error_callback error_callback,
                                            void* data)
{
    stack_trace_state on_stack;
    memset(&on_stack, 0, sizeof on_stack);
    on_stack.file = file;
    on_stack.threaded = threaded;
    void* block = stack_trace_alloc(&on_stack, sizeof on_stack, error_callback, data);
    if (block == nullptr)
        return nullptr;
    // The copy comes after the allocation, so changes the allocator made to the temporary state
    // are carried over.
    memcpy(block, &on_stack, sizeof on_stack);
    return static_cast<stack_trace_state*>(block);
}

__attribute__((noinline)) int stack_trace_walk(stack_trace_state* state, int skip,
                                               stack_trace_frame_callback frame_callback,
                                               stack_trace_error_callback error_callback, void* data)
{
    stack_trace_walk_data walk;
    // One more than asked, because the first frame the unwinder reports is this function's own;
    // inlining it would make the count wrong.
    walk.skip = skip + 1;
    walk.state = state;
    walk.frame_callback = frame_callback;
    walk.error_callback = error_callback;
    walk.data = data;
    walk.result = 0;
    // A trial page decides once for the whole walk whether lookups may allocate. It passes no
    // error callback, since a failure here only selects the plainer output.
    void* probe = stack_trace_alloc(state, 4096, nullptr, nullptr);
    walk.may_allocate = probe != nullptr;
    if (probe != nullptr)
        stack_trace_free(state, probe, 4096, nullptr, nullptr);
    _Unwind_Backtrace(stack_trace_unwind_step, &walk);
    // Keeps this frame from becoming a tail call, so it is the one to skip.
    __asm__ volatile("" ::: "memory");
    return walk.result;
}

int stack_trace_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                        stack_trace_error_callback error_callback, void* data)
{
    if (!stack_trace_fileline_setup(state, error_callback, data))
        return 0;
    // Set-up may have failed in an earlier call, so the flag is checked before the function
    // pointer is used.
    if (stack_trace_load(state, &state->setup_failed))
        return 0;
    // On a threaded state this acquire load pairs with the release in stack_trace_store, so what
    // was written before the pointer was published is visible to the lookup.
    stack_trace_lookup_function lookup = stack_trace_load(state, &state->lookup_function);
    return lookup(state, pc, frame_callback, error_callback, data);
}

int stack_trace_symbol_info(stack_trace_state* state, uintptr_t pc, stack_trace_symbol_callback symbol_callback,
                            stack_trace_error_callback error_callback, void* data)
{
    if (!stack_trace_fileline_setup(state, error_callback, data))
        return 0;
    if (stack_trace_load(state, &state->setup_failed))
        return 0;
    stack_trace_symbol_function lookup = stack_trace_load(state, &state->symbol_function);
    lookup(state, pc, symbol_callback, error_callback, data);
    // Says that the lookup ran, not that a symbol was found; that is told through the callback.
    return 1;
}

void stack_trace_symbol_to_frame(void* opaque, uintptr_t pc, const char* name, uintptr_t, uintptr_t)
{
    auto* bridge = static_cast<stack_trace_symbol_bridge*>(opaque);
    // A symbol callback returns nothing, so the frame callback's result is kept in the bridge for
    // whoever started the lookup. There is no file or line to give, only the name.
    bridge->result = bridge->frame_callback(bridge->data, pc, nullptr, 0, name);
}

void stack_trace_symbol_error_to_frame(void* opaque, const char* message, int errnum)
{
    auto* bridge = static_cast<stack_trace_symbol_bridge*>(opaque);
    bridge->error_callback(bridge->data, message, errnum);
}
