/*
 * Keeps the operator stack as one heap block in the engine, with a limit pointer one past its last
 * entry, both set together at each resize.
 */
#include "expressions/expressions.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>

namespace {

constexpr std::size_t INITIAL_ENTRIES = 20;

void resize_stack(cpp_engine_internals* in, std::size_t entries)
{
    in->expr_stack = static_cast<expr_operator*>(realloc_or_exit(in->expr_stack, entries * sizeof(expr_operator)));
    in->expr_stack_limit = in->expr_stack + entries;
}

}  // namespace

void _cpp_init_expression_stack(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // Cleared so that the resize allocates afresh; a live stack must be freed first.
    in->expr_stack = nullptr;
    resize_stack(in, INITIAL_ENTRIES);
}

void _cpp_free_expression_stack(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    std::free(in->expr_stack);
    in->expr_stack = nullptr;
    in->expr_stack_limit = nullptr;
}

expr_operator* _cpp_expand_expression_stack(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t old_entries = static_cast<std::size_t>(in->expr_stack_limit - in->expr_stack);
    // Capacities run 20, 60, 140.
    resize_stack(in, 2 * old_entries + INITIAL_ENTRIES);
    // Computed from the new base, as the block may have moved.
    return in->expr_stack + old_entries;
}
