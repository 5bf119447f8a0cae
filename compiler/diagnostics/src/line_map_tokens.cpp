// Token locations of macro maps, taken from large blocks instead of one
// allocation per expansion, and shared between expansions of a macro that
// recorded the same locations (every use of an object-like macro does).

#include "line_map_tokens.h"

#include <cstdlib>
#include <cstring>

#include "support/alloc_or_exit.h"

namespace {

// A block of the arena; its slots follow the header.
struct token_block {
    token_block* previous;
};

// The array an expansion of a macro recorded last, to be shared by the next
// expansion that records the same. A macro whose slot another macro took
// only loses the sharing.
struct shared_tokens {
    const void* macro;
    location_t* locations;
    uint32_t token_count;
};

constexpr size_t BLOCK_SLOTS = 64 * 1024;
constexpr unsigned SHARED_BITS = 10;
constexpr size_t SHARED_SLOTS = size_t(1) << SHARED_BITS;
static_assert(sizeof(token_block) % alignof(location_t) == 0);

location_t* slots_of(token_block* block) { return reinterpret_cast<location_t*>(block + 1); }

}  // namespace

struct macro_token_arena {
    token_block* blocks;  // newest first
    location_t* next;     // free slots of the newest block
    location_t* limit;
    shared_tokens shared[SHARED_SLOTS];
};

namespace {

void* resize(const line_map_set* set, void* block, size_t size)
{
    return set->resize_hook ? set->resize_hook(block, size) : realloc_or_exit(block, size);
}

macro_token_arena* arena_of(line_map_set* set)
{
    if (!set->macro_tokens) {
        set->macro_tokens = static_cast<macro_token_arena*>(resize(set, nullptr, sizeof(macro_token_arena)));
        std::memset(set->macro_tokens, 0, sizeof(macro_token_arena));
    }
    return set->macro_tokens;
}

token_block* new_block(line_map_set* set, size_t slots)
{
    return static_cast<token_block*>(resize(set, nullptr, sizeof(token_block) + slots * sizeof(location_t)));
}

shared_tokens& shared_entry(macro_token_arena* arena, const void* macro)
{
    const uint64_t key = reinterpret_cast<uintptr_t>(macro);
    return arena->shared[(key * 0x9e3779b97f4a7c15u) >> (64 - SHARED_BITS)];
}

bool all_recorded(const location_t* slots, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (slots[i] == UNKNOWN_LOCATION)
            return false;
    return true;
}

}  // namespace

location_t* macro_tokens_allocate(line_map_set* set, size_t slots)
{
    macro_token_arena* arena = arena_of(set);
    if (slots == 0)
        return arena->next;
    location_t* result;
    if (size_t(arena->limit - arena->next) >= slots) {
        result = arena->next;
        arena->next += slots;
    } else if (slots > BLOCK_SLOTS / 4) {
        // A block of its own, behind the newest, whose free slots stay in use.
        token_block* block = new_block(set, slots);
        if (arena->blocks) {
            block->previous = arena->blocks->previous;
            arena->blocks->previous = block;
        } else {
            block->previous = nullptr;
            arena->blocks = block;
        }
        result = slots_of(block);
    } else {
        token_block* block = new_block(set, BLOCK_SLOTS);
        block->previous = arena->blocks;
        arena->blocks = block;
        result = slots_of(block);
        arena->next = result + slots;
        arena->limit = result + BLOCK_SLOTS;
    }
    std::memset(result, 0, slots * sizeof(location_t));
    return result;
}

void macro_tokens_share_newest(line_map_set* set)
{
    macro_token_arena* arena = set->macro_tokens;
    if (!arena || set->macro_used == 0)
        return;
    macro_line_map& map = set->macro_maps[set->macro_used - 1];
    const size_t slots = 2 * size_t(map.token_count);
    location_t* own = map.token_locations;
    // Only the newest array of the arena can be given back.
    if (slots == 0 || own + slots != arena->next)
        return;
    shared_tokens& shared = shared_entry(arena, map.macro);
    if (shared.locations && shared.macro == map.macro && shared.token_count == map.token_count) {
        size_t same = 0;
        while (same < slots && own[same] == shared.locations[same])
            same++;
        // The shared array has every slot recorded, so this one has too.
        if (same == slots) {
            arena->next = own;
            map.token_locations = shared.locations;
            return;
        }
    }
    if (all_recorded(own, slots))
        shared = {map.macro, own, map.token_count};
}

void macro_tokens_free(line_map_set* set)
{
    macro_token_arena* arena = set->macro_tokens;
    if (!arena)
        return;
    for (token_block* block = arena->blocks; block;) {
        token_block* previous = block->previous;
        std::free(block);
        block = previous;
    }
    std::free(arena);
    set->macro_tokens = nullptr;
}
