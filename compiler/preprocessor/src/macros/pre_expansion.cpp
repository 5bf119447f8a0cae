// Pre-expanding a macro argument: its tokens fully macro-expanded on their
// own, before they replace a parameter.

#include "macros/arg_substitution.h"
#include "macros/argument_groups.h"

#include "diagnostics/cpp_diagnostics.h"
#include "support/alloc_or_exit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <pthread.h>
#include <sys/resource.h>

namespace {

// Room at first for the expansion; it grows by doubling.
constexpr std::size_t FIRST_EXPANDED_SLOTS = 16;

// Only the first of padding tokens in a row that all have a source, or all
// have none, tells anything about the spacing: nested invocations would
// otherwise add a few to every level's expansion.
bool adds_nothing_to_padding(const macro_arg* arg, const pp_token* token)
{
    if (token->kind != CPP_PADDING || arg->expanded_count == 0)
        return false;
    const pp_token* last = arg->expanded[arg->expanded_count - 1];
    return last->kind == CPP_PADDING && (last->value.source == nullptr) == (token->value.source == nullptr);
}

// The frame's own address, also where sanitizers move local variables
// off the stack.
[[gnu::always_inline]] inline std::uintptr_t current_stack_position()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The lowest stack address the nested pre-expansions may reach: the
// current thread's stack less room for the report of the error (an eighth
// of the stack, at most 1 MiB).
std::uintptr_t lowest_usable_stack_address()
{
    constexpr std::uintptr_t most_room = std::uintptr_t{1} << 20;
    const std::uintptr_t position = current_stack_position();
    std::uintptr_t low = 0;
    std::uintptr_t size = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        std::size_t bytes = 0;
        if (pthread_attr_getstack(&attributes, &address, &bytes) == 0) {
            low = reinterpret_cast<std::uintptr_t>(address);
            size = bytes;
        }
        pthread_attr_destroy(&attributes);
    }
    if (size == 0 || position < low || position - low > size) {
        // Unknown: the stack's resource limit below this point.
        size = std::uintptr_t{8} << 20;
        rlimit limit{};
        if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            size = static_cast<std::uintptr_t>(limit.rlim_cur);
        low = position > size ? position - size : 0;
    }
    return low + std::min(most_room, size / 8);
}

// Arguments of nested invocations, f(f(f(...))), are pre-expanded inside
// one another, each level taking stack: short of the stack's end the
// nesting stops with an error rather than a crash.
bool stack_allows_another_level(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->lowest_stack_address == 0)
        in->lowest_stack_address = lowest_usable_stack_address();
    if (in->pre_expansion_depth == 0)
        in->pre_expansion_too_deep = 0;
    if (current_stack_position() > in->lowest_stack_address)
        return true;
    if (!in->pre_expansion_too_deep)
        cpp_report(engine, CPP_LEVEL_ERROR, "macro invocations nested too deeply in macro arguments (%u levels)",
                   in->pre_expansion_depth);
    in->pre_expansion_too_deep = 1;
    return false;
}

void grow_expansion(macro_arg* arg, std::size_t& capacity, bool tracking)
{
    capacity *= 2;
    arg->expanded = static_cast<const pp_token**>(realloc_or_exit(arg->expanded, capacity * sizeof(const pp_token*)));
    if (tracking)
        arg->expanded_locations =
            static_cast<location_t*>(realloc_or_exit(arg->expanded_locations, capacity * sizeof(location_t)));
}

void expand_in_context(cpp_engine* engine, macro_arg* arg, bool tracking)
{
    cpp_engine_internals* in = cpp_internals(engine);
    std::size_t capacity = std::min<std::size_t>(arg->count + 1, FIRST_EXPANDED_SLOTS);
    arg->expanded = static_cast<const pp_token**>(malloc_or_exit(capacity * sizeof(const pp_token*)));
    if (tracking)
        arg->expanded_locations = static_cast<location_t*>(malloc_or_exit(capacity * sizeof(location_t)));
    // A borrowed argument is followed by a token of its lender, which is
    // past it already: end_arg stands there while the argument is read.
    const pp_token* const after = arg->first[arg->count];
    arg->first[arg->count] = &in->end_arg;
    if (tracking)
        push_tracked_context(engine, nullptr, nullptr, arg->locations, arg->first, arg->count + 1);
    else
        push_pointer_context(engine, nullptr, nullptr, arg->first, arg->count + 1);
    note_argument_groups(arg);
    in->context->group_ends = arg->group_ends;
    in->context->group_base = arg->first;
    for (;;) {
        if (arg->expanded_count + 1 > capacity)
            grow_expansion(arg, capacity, tracking);
        location_t location = 0;
        const pp_token* token = _cpp_next_token(engine, &location);
        if (token->kind == CPP_EOF)
            break;
        if (adds_nothing_to_padding(arg, token))
            continue;
        if (tracking)
            arg->expanded_locations[arg->expanded_count] = location;
        arg->expanded[arg->expanded_count++] = token;
    }
    _cpp_pop_context(engine);
    arg->first[arg->count] = after;
}

}  // namespace

void pre_expand_argument(cpp_engine* engine, macro_arg* arg)
{
    if (arg->count == 0 || arg->expanded != nullptr)
        return;
    cpp_engine_internals* in = cpp_internals(engine);
    const bool tracking = engine->options.track_expansion != 0;
    if (!stack_allows_another_level(engine)) {
        // Past the stack's end the argument expands to nothing: carried
        // out through every level, its tokens would take time in proportion
        // to the depth times their number.
        arg->expanded = static_cast<const pp_token**>(malloc_or_exit(sizeof(const pp_token*)));
        if (tracking)
            arg->expanded_locations = static_cast<location_t*>(malloc_or_exit(sizeof(location_t)));
        return;
    }
    const unsigned char saved_warn_traditional = engine->options.warn_traditional;
    const unsigned char saved_ignore_pragma = in->state.ignore_pragma_operator;
    engine->options.warn_traditional = 0;
    in->state.ignore_pragma_operator = 1;
    ++in->pre_expansion_depth;
    expand_in_context(engine, arg, tracking);
    --in->pre_expansion_depth;
    engine->options.warn_traditional = saved_warn_traditional;
    in->state.ignore_pragma_operator = saved_ignore_pragma;
}
