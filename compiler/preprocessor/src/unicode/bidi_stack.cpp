/*
 * Tracks which bidirectional contexts are open at the point the caller has reached. on_char drives
 * it: an embedding, override or isolate opener pushes an entry, and PDF or PDI removes entries by
 * their own rules. The remaining stack functions read or empty the same stack, and to_str supplies
 * the display text of a character.
 */
#include "unicode/bidi_stack.h"

#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t inline_contexts = 16;

struct context_stack {
    bidi_context inline_slots[inline_contexts];
    bidi_context* heap = nullptr;  // holds every element once the inline slots are full
    std::size_t heap_capacity = 0;
    std::size_t count = 0;

    // The address changes when the stack moves to the heap or the heap block grows, so fetch it
    // again after a push.
    bidi_context* slots() { return heap ? heap : inline_slots; }
};

context_stack open_contexts;

void free_heap_contexts() { std::free(open_contexts.heap); }

void push_context(bidi_context context)
{
    context_stack& stack = open_contexts;
    // Runs at the seventeenth push, when the 16 inline entries move to a block of 32. The heap
    // pointer does not become null again afterwards, so the copy and the atexit registration
    // happen once.
    if (stack.count == inline_contexts && !stack.heap) {
        stack.heap_capacity = 2 * inline_contexts;
        stack.heap = static_cast<bidi_context*>(malloc_or_exit(stack.heap_capacity * sizeof(bidi_context)));
        std::memcpy(stack.heap, stack.inline_slots, sizeof stack.inline_slots);
        std::atexit(free_heap_contexts);
    } else if (stack.heap && stack.count == stack.heap_capacity) {
        stack.heap_capacity *= 2;
        stack.heap =
            static_cast<bidi_context*>(realloc_or_exit(stack.heap, stack.heap_capacity * sizeof(bidi_context)));
    }
    stack.slots()[stack.count++] = context;
}

}  // namespace

std::size_t bidi_open_count() { return open_contexts.count; }

// The index must be below bidi_open_count(); it is not checked. A push may invalidate the
// reference.
const bidi_context& bidi_open_context(std::size_t index) { return open_contexts.slots()[index]; }

bidi_kind bidi_expected_closer()
{
    if (open_contexts.count == 0)
        return BIDI_NONE;
    const bidi_context& top = open_contexts.slots()[open_contexts.count - 1];
    return (top.flags & BIDI_CLOSED_BY_PDF) ? BIDI_PDF : BIDI_PDI;
}

// Keeps any heap block, so later pushes reuse it.
void bidi_forget_contexts() { open_contexts.count = 0; }

void on_char(bidi_kind kind, bool escaped, location_t location)
{
    const unsigned char escape_flag = escaped ? BIDI_OPENED_BY_ESCAPE : 0;
    context_stack& stack = open_contexts;
    switch (kind) {
    case BIDI_LRE:
    case BIDI_RLE:
    case BIDI_LRO:
    case BIDI_RLO:
        push_context({location, kind, static_cast<unsigned char>(BIDI_CLOSED_BY_PDF | escape_flag)});
        break;
    case BIDI_LRI:
    case BIDI_RLI:
    case BIDI_FSI:
        push_context({location, kind, escape_flag});
        break;
    case BIDI_PDF:
        // PDF closes an embedding or override only when it is innermost. With LRE then LRI open,
        // it changes nothing.
        if (stack.count && (stack.slots()[stack.count - 1].flags & BIDI_CLOSED_BY_PDF))
            --stack.count;
        break;
    case BIDI_PDI:
        // PDI closes the innermost isolate and everything opened inside it: LRE, LRI, RLO leaves
        // just LRE. Without an open isolate the stack stays as it is.
        for (std::size_t i = stack.count; i-- > 0;) {
            if (!(stack.slots()[i].flags & BIDI_CLOSED_BY_PDF)) {
                stack.count = i;
                break;
            }
        }
        break;
    case BIDI_LRM:
    case BIDI_RLM:
    case BIDI_NONE:
        break;
    default:
        TOV_UNREACHABLE();
    }
}

// BIDI_NONE has no text and must not be passed.
const char* to_str(bidi_kind kind)
{
    switch (kind) {
    case BIDI_LRE:
        return "U+202A (LEFT-TO-RIGHT EMBEDDING)";
    case BIDI_RLE:
        return "U+202B (RIGHT-TO-LEFT EMBEDDING)";
    case BIDI_LRO:
        return "U+202D (LEFT-TO-RIGHT OVERRIDE)";
    case BIDI_RLO:
        return "U+202E (RIGHT-TO-LEFT OVERRIDE)";
    case BIDI_LRI:
        return "U+2066 (LEFT-TO-RIGHT ISOLATE)";
    case BIDI_RLI:
        return "U+2067 (RIGHT-TO-LEFT ISOLATE)";
    case BIDI_FSI:
        return "U+2068 (FIRST STRONG ISOLATE)";
    case BIDI_PDF:
        return "U+202C (POP DIRECTIONAL FORMATTING)";
    case BIDI_PDI:
        return "U+2069 (POP DIRECTIONAL ISOLATE)";
    case BIDI_LRM:
        return "U+200E (LEFT-TO-RIGHT MARK)";
    case BIDI_RLM:
        return "U+200F (RIGHT-TO-LEFT MARK)";
    default:
        break;
    }
    TOV_UNREACHABLE();
}
