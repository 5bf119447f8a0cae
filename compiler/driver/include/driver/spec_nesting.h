// The depth to which spec texts nest: brace groups, named specs and
// spec-function arguments are interpreted, and brace groups scanned, by
// recursion. A text nested so deeply that the stack would run out is a
// fatal error instead.
#pragma once

#include <cstdint>

class spec_nesting_guard {
public:
    // One more level; fatal error "spec nesting too deep" when the stack
    // used since the outermost level leaves too little room.
    spec_nesting_guard();
    spec_nesting_guard(const spec_nesting_guard&) = delete;
    spec_nesting_guard& operator=(const spec_nesting_guard&) = delete;
    ~spec_nesting_guard();
};

// Forgets the levels a jump out of a fatal error left.
void reset_spec_nesting();
