// A view of bytes that are not NUL-terminated.
#pragma once

#include <cstddef>

class text_span {
public:
    text_span() = default;
    text_span(const char* data, size_t length) : data_(length ? data : nullptr), length_(length) {}

    const char* data() const { return data_; }
    size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }

    // count bytes from offset; offset must lie inside the span and the end
    // within it (an internal error otherwise).
    text_span subspan(size_t offset, size_t count) const;
    char operator[](size_t index) const;
    // A new NUL-terminated copy (malloc'd).
    char* copy() const;

private:
    const char* data_ = nullptr;
    size_t length_ = 0;
};
