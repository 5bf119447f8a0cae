// The display-width walk over UTF-8 text and the conversions between byte
// and display columns.

#include "diagnostics/display_width.h"

#include "diagnostics/internal_error.h"
#include "diagnostics/utf8_codec.h"
#include "display_width_table.h"

cpp_display_width_computation::cpp_display_width_computation(const unsigned char* text, size_t length,
                                                             const column_policy& policy)
    : start_(text), next_(text), left_(length), policy_(&policy), columns_(0)
{
    if (policy.tab_stop <= 0 || !policy.width)
        internal_check_failed(__FILE__, __LINE__, "cpp_display_width_computation");
}

int cpp_display_width_computation::step(decoded_character* out)
{
    const unsigned char* first = next_;
    int width;
    uint32_t code_point = 0;
    bool valid = true;
    if (left_ > 0 && *next_ == '\t') {
        ++next_;
        --left_;
        code_point = '\t';
        width = policy_->tab_stop - columns_ % policy_->tab_stop;
    } else if (utf8_decode_char(&next_, &left_, &code_point) == 0) {
        width = policy_->width(code_point);
    } else {
        // One byte is consumed, even at the end of the text, so a walk always
        // moves; the caller stops on done().
        if (left_ > 0) {
            ++next_;
            --left_;
        }
        valid = false;
        width = policy_->undecodable_width;
    }
    if (out)
        *out = decoded_character{first, next_, valid, code_point};
    columns_ += width;
    return width;
}

int cpp_display_width_computation::advance(int n)
{
    const int entry = columns_;
    if (n <= 0)
        return 0;
    const long long target = (long long)entry + n;
    while (columns_ < target && !done())
        step();
    return columns_ - entry;
}

int display_column_of_byte(const char* text, size_t length, int byte_column, const column_policy& policy)
{
    const long long beyond = byte_column > (long long)length ? byte_column - (long long)length : 0;
    const long long walked = byte_column - beyond;
    cpp_display_width_computation walk(reinterpret_cast<const unsigned char*>(text), walked > 0 ? size_t(walked) : 0,
                                       policy);
    while (!walk.done())
        walk.step();
    return walk.display_columns() + int(beyond);
}

int byte_column_of_display(const char* text, size_t length, int display_column, const column_policy& policy)
{
    cpp_display_width_computation walk(reinterpret_cast<const unsigned char*>(text), length, policy);
    const int covered = walk.advance(display_column);
    const int short_by = display_column > covered ? display_column - covered : 0;
    return int(walk.bytes_processed()) + short_by;
}

int unicode_display_width(uint32_t code_point)
{
    if (code_point <= display_width_ranges[0].last)
        return display_width_ranges[0].width;
    // The first range whose last code point is at or past code_point.
    unsigned low = 1;
    unsigned high = display_width_range_count;
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        if (display_width_ranges[middle].last < code_point)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == display_width_range_count)
        return 1;
    return display_width_ranges[low].width;
}
