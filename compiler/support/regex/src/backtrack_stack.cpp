/*
 * Manages the memory behind the stack. room_ is the logical limit and capacity_ the real
 * allocation: grow doubles the first and allocates when it passes the second, so reset can shrink
 * the room and still keep a heap block for later use.
 */
#include "backtrack_stack.h"

#include "regex_engine.h"

#include <cstdlib>
#include <cstring>

backtrack_stack::~backtrack_stack()
{
    if (items_ != inline_)
        std::free(items_);
}

void backtrack_stack::reset()
{
    used_ = 0;
    room_ = initial_room;
}

bool backtrack_stack::grow(std::size_t more)
{
    while (used_ + more > room_) {
        if (room_ > regex_max_failures * 19)
            return false;
        room_ *= 2;
    }
    if (room_ <= capacity_)
        return true;
    // The inline array cannot be passed to realloc, so the first move to the heap is a malloc
    // followed by a copy.
    void* grown =
        items_ == inline_ ? std::malloc(room_ * sizeof *items_) : std::realloc(items_, room_ * sizeof *items_);
    if (grown == nullptr)
        return false;
    if (items_ == inline_)
        std::memcpy(grown, inline_, used_ * sizeof *items_);
    items_ = static_cast<std::int64_t*>(grown);
    capacity_ = room_;
    return true;
}

void backtrack_stack::erase(std::size_t depth, std::size_t count)
{
    // With 10 items, depth 2 and count 3, the gap starts at index 5; items 8 and 9 move to 5 and
    // 6, leaving 7.
    std::int64_t* gap = items_ + used_ - depth - count;
    std::memmove(gap, gap + count, depth * sizeof *items_);
    used_ -= count;
}
