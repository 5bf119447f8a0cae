// Checked access to spans of bytes.

#include "diagnostics/text_span.h"

#include <cstring>

#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

text_span text_span::subspan(size_t offset, size_t count) const
{
    // The subtraction cannot wrap because offset is below length_ by then, while offset + count
    // could overflow. An offset equal to length_ is refused even for a count of 0, so an empty
    // span has no subspans.
    if (offset >= length_ || count > length_ - offset)
        internal_check_failed(__FILE__, __LINE__, "subspan");
    return text_span(data_ + offset, count);
}

char text_span::operator[](size_t index) const
{
    if (index >= length_)
        internal_check_failed(__FILE__, __LINE__, "operator[]");
    return data_[index];
}

char* text_span::copy() const
{
    char* result = static_cast<char*>(malloc_or_exit(length_ + 1));
    // memcpy requires valid pointers even for a size of zero.
    if (length_)
        std::memcpy(result, data_, length_);
    result[length_] = '\0';
    return result;
}
