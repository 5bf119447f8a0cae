// A stack of backtracking items whose room starts at 5 items and doubles on
// demand, never beyond the engine's limit. The first items live in the
// object itself, the rest on the heap: a shallow search allocates nothing,
// and a deep one cannot overflow the caller's call stack.
#ifndef TARVEL_SUPPORT_REGEX_BACKTRACK_STACK_H
#define TARVEL_SUPPORT_REGEX_BACKTRACK_STACK_H

#include <cstddef>
#include <cstdint>

class backtrack_stack {
public:
    backtrack_stack() = default;
    backtrack_stack(const backtrack_stack&) = delete;
    backtrack_stack& operator=(const backtrack_stack&) = delete;
    ~backtrack_stack();

    // Empties the stack and shrinks its room to the initial 5 items.
    void reset();

    // Makes room for `more` items; false when the room may not grow further
    // or the memory cannot be had.
    bool reserve(std::size_t more) { return used_ + more <= room_ || grow(more); }

    // Pushes after a successful reserve.
    void push(std::int64_t item) { items_[used_++] = item; }
    std::int64_t pop() { return items_[--used_]; }
    std::int64_t top() const { return items_[used_ - 1]; }
    std::int64_t from_top(std::size_t depth) const { return items_[used_ - 1 - depth]; }
    void drop(std::size_t count) { used_ -= count; }
    // Removes `count` items lying `depth` items below the top, keeping the
    // items above them in order.
    void erase(std::size_t depth, std::size_t count);
    bool empty() const { return used_ == 0; }
    std::size_t size() const { return used_; }

private:
    bool grow(std::size_t more);

    static constexpr std::size_t initial_room = 5;
    static constexpr std::size_t inline_items = 160;

    std::int64_t inline_[inline_items];
    std::int64_t* items_ = inline_;
    std::size_t capacity_ = inline_items;
    std::size_t used_ = 0;
    std::size_t room_ = initial_room;
};

#endif
