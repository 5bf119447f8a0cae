#include "backtrack_stack.h"

#include "regex_engine.h"

#include <cstdlib>

backtrack_stack::~backtrack_stack()
{
    std::free(items_);
}

void backtrack_stack::reset()
{
    used_ = 0;
    room_ = initial_room;
}

bool backtrack_stack::reserve(std::size_t more)
{
    while (used_ + more > room_) {
        if (room_ > regex_max_failures * 19)
            return false;
        room_ *= 2;
    }
    if (room_ <= capacity_)
        return true;
    void* grown = std::realloc(items_, room_ * sizeof *items_);
    if (grown == nullptr)
        return false;
    items_ = static_cast<std::int64_t*>(grown);
    capacity_ = room_;
    return true;
}
