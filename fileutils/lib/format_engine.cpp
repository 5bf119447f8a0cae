#include "fileutils/format.h"
#include "fileutils/format_parse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

constexpr size_t largest_room = INT_MAX;
constexpr size_t stack_scratch_limit = 4000;

// The growing result: the caller's buffer until it overflows, then a heap block.
class result_buffer {
public:
    result_buffer(char* caller, size_t capacity) : caller_(caller), data_(caller), capacity_(caller ? capacity : 0) {}

    bool reserve(size_t needed);
    // Adds n bytes to the length and tells where they go; false with errno ENOMEM.
    bool extend(size_t n, char** end);
    bool append(const char* bytes, size_t n);
    bool append_repeated(char c, size_t n);

    char* data() { return data_; }
    size_t length() const { return length_; }
    size_t capacity() const { return capacity_; }
    void add_length(size_t n) { length_ += n; }
    bool on_heap() const { return data_ && data_ != caller_; }
    void release()
    {
        if (on_heap())
            free(data_);
    }
    char* finish();

private:
    char* caller_;
    char* data_;
    size_t capacity_;
    size_t length_ = 0;
};

bool result_buffer::reserve(size_t needed)
{
    if (needed <= capacity_)
        return true;
    size_t grown;
    if (__builtin_mul_overflow(capacity_, 2, &grown)) {
        errno = ENOMEM;
        return false;
    }
    if (grown == 0)
        grown = 12;
    if (grown < needed)
        grown = needed;
    char* block;
    if (on_heap()) {
        block = static_cast<char*>(realloc(data_, grown));
    } else {
        block = static_cast<char*>(malloc(grown));
        if (block && length_)
            memcpy(block, data_, length_);
    }
    if (!block) {
        errno = ENOMEM;
        return false;
    }
    data_ = block;
    capacity_ = grown;
    return true;
}

bool result_buffer::extend(size_t n, char** end)
{
    size_t needed;
    if (__builtin_add_overflow(length_, n, &needed)) {
        errno = ENOMEM;
        return false;
    }
    if (!reserve(needed))
        return false;
    *end = data_ + length_;
    length_ = needed;
    return true;
}

bool result_buffer::append(const char* bytes, size_t n)
{
    char* end;
    if (!extend(n, &end))
        return false;
    if (n)
        memcpy(end, bytes, n);
    return true;
}

bool result_buffer::append_repeated(char c, size_t n)
{
    char* end;
    if (!extend(n, &end))
        return false;
    if (n)
        memset(end, c, n);
    return true;
}

char* result_buffer::finish()
{
    size_t needed;
    if (__builtin_add_overflow(length_, 1, &needed) || !reserve(needed)) {
        errno = ENOMEM;
        return nullptr;
    }
    data_[length_] = '\0';
    if (on_heap() && capacity_ > needed) {
        if (char* shrunk = static_cast<char*>(realloc(data_, needed))) {
            data_ = shrunk;
            capacity_ = needed;
        }
    }
    return data_;
}

// Size modifier of a rebuilt directive, by argument type.
const char* size_modifier(format_arg_type type)
{
    switch (type) {
    case FA_LONGLONG:
    case FA_ULONGLONG:
        return "ll";
    case FA_LONGDOUBLE:
        return "L";
    case FA_WIDE_CHAR:
    case FA_WIDE_STRING:
    case FA_LONG:
    case FA_ULONG:
        return "l";
    case FA_INT64:
    case FA_UINT64:
        return sizeof(int64_t) == sizeof(int) ? "" : "l";
    case FA_INT_FAST16:
    case FA_UINT_FAST16:
        return sizeof(int_fast16_t) == sizeof(int) ? "" : "l";
    case FA_INT_FAST32:
    case FA_UINT_FAST32:
        return sizeof(int_fast32_t) == sizeof(int) ? "" : "l";
    case FA_INT_FAST64:
    case FA_UINT_FAST64:
        return sizeof(int_fast64_t) == sizeof(int) ? "" : "l";
    default:
        return "";
    }
}

void rebuild_directive(char* scratch, const format_directive& d, format_arg_type type)
{
    char* p = scratch;
    *p++ = '%';
    static constexpr struct {
        unsigned flag;
        char c;
    } flag_chars[] = {
        {FF_GROUP, '\''}, {FF_LEFT, '-'}, {FF_SIGN, '+'}, {FF_SPACE, ' '}, {FF_ALTERNATE, '#'}, {FF_ZERO, '0'},
    };
    for (const auto& f : flag_chars)
        if (d.flags & f.flag)
            *p++ = f.c;
    if (d.width_start) {
        if (d.width_arg != format_no_arg) {
            *p++ = '*';
        } else {
            memcpy(p, d.width_start, d.width_end - d.width_start);
            p += d.width_end - d.width_start;
        }
    }
    if (d.precision_start) {
        if (d.precision_arg != format_no_arg) {
            *p++ = '.';
            *p++ = '*';
        } else {
            memcpy(p, d.precision_start, d.precision_end - d.precision_start);
            p += d.precision_end - d.precision_start;
        }
    }
    for (const char* m = size_modifier(type); *m; ++m)
        *p++ = *m;
    *p++ = d.conversion;
    *p = '\0';
}

struct star_values {
    int count;
    int first;
    int second;
};

template <typename T>
int bounded_format(char* out, size_t room, const char* directive, const star_values& stars, T value)
{
    switch (stars.count) {
    case 0:
        return snprintf(out, room, directive, value);
    case 1:
        return snprintf(out, room, directive, stars.first, value);
    default:
        return snprintf(out, room, directive, stars.first, stars.second, value);
    }
}

int format_value(char* out, size_t room, const char* directive, const star_values& stars, const format_arg& arg)
{
    const auto& v = arg.value;
    switch (arg.type) {
    case FA_SCHAR:
    case FA_SHORT:
    case FA_INT:
    case FA_INT8:
    case FA_INT16:
    case FA_INT32:
    case FA_INT_FAST8:
    case FA_CHAR:
        return bounded_format(out, room, directive, stars, static_cast<int>(v.integer));
    case FA_UCHAR:
    case FA_USHORT:
    case FA_UINT:
    case FA_UINT8:
    case FA_UINT16:
    case FA_UINT32:
    case FA_UINT_FAST8:
        return bounded_format(out, room, directive, stars, static_cast<unsigned>(v.unsigned_integer));
    case FA_INT_FAST16:
    case FA_INT_FAST32:
    case FA_INT_FAST64:
    case FA_INT64:
    case FA_LONG:
        if (*size_modifier(arg.type) == '\0')
            return bounded_format(out, room, directive, stars, static_cast<int>(v.integer));
        return bounded_format(out, room, directive, stars, static_cast<long>(v.integer));
    case FA_UINT_FAST16:
    case FA_UINT_FAST32:
    case FA_UINT_FAST64:
    case FA_UINT64:
    case FA_ULONG:
        if (*size_modifier(arg.type) == '\0')
            return bounded_format(out, room, directive, stars, static_cast<unsigned>(v.unsigned_integer));
        return bounded_format(out, room, directive, stars, static_cast<unsigned long>(v.unsigned_integer));
    case FA_LONGLONG:
        return bounded_format(out, room, directive, stars, v.integer);
    case FA_ULONGLONG:
        return bounded_format(out, room, directive, stars, v.unsigned_integer);
    case FA_DOUBLE:
        return bounded_format(out, room, directive, stars, v.floating);
    case FA_LONGDOUBLE:
        return bounded_format(out, room, directive, stars, v.long_floating);
    case FA_WIDE_CHAR:
        return bounded_format(out, room, directive, stars, static_cast<wint_t>(v.unsigned_integer));
    case FA_STRING:
        return bounded_format(out, room, directive, stars, v.string);
    case FA_WIDE_STRING:
        return bounded_format(out, room, directive, stars, v.wide_string);
    default:
        return bounded_format(out, room, directive, stars, v.pointer);
    }
}

void store_count(const format_arg& arg, size_t length)
{
    void* target = arg.value.pointer;
    switch (arg.type) {
    case FA_COUNT_SCHAR:
    case FA_COUNT_INT8:
    case FA_COUNT_INT_FAST8:
        *static_cast<signed char*>(target) = static_cast<signed char>(length);
        break;
    case FA_COUNT_SHORT:
    case FA_COUNT_INT16:
        *static_cast<short*>(target) = static_cast<short>(length);
        break;
    case FA_COUNT_INT:
    case FA_COUNT_INT32:
        *static_cast<int*>(target) = static_cast<int>(length);
        break;
    case FA_COUNT_INT_FAST16:
        *static_cast<int_fast16_t*>(target) = static_cast<int_fast16_t>(length);
        break;
    case FA_COUNT_INT_FAST32:
        *static_cast<int_fast32_t*>(target) = static_cast<int_fast32_t>(length);
        break;
    default:
        *static_cast<int64_t*>(target) = static_cast<int64_t>(length);
        break;
    }
}

uint64_t binary_value(const format_arg& arg)
{
    uint64_t v = arg.value.unsigned_integer;
    switch (arg.type) {
    case FA_UCHAR:
    case FA_UINT8:
    case FA_UINT_FAST8:
        return static_cast<uint8_t>(v);
    case FA_USHORT:
    case FA_UINT16:
        return static_cast<uint16_t>(v);
    case FA_UINT:
    case FA_UINT32:
        return static_cast<uint32_t>(v);
    default:
        return v;
    }
}

size_t digits_value(const char* start, const char* end)
{
    size_t n = 0;
    for (const char* p = start; p < end; ++p)
        if (*p >= '0' && *p <= '9')
            n = n * 10 + (*p - '0');
    return n;
}

bool append_binary(result_buffer& out, const format_directive& d, const format_args& args)
{
    uint64_t value = binary_value(args.list[d.value_arg]);
    bool left = d.flags & FF_LEFT;
    size_t width = 0;
    if (d.width_arg != format_no_arg) {
        long long w = args.list[d.width_arg].value.integer;
        if (w < 0) {
            left = true;
            w = -w;
        }
        width = static_cast<size_t>(w);
    } else if (d.width_start) {
        width = digits_value(d.width_start, d.width_end);
    }
    bool has_precision = false;
    size_t precision = 0;
    if (d.precision_arg != format_no_arg) {
        long long p = args.list[d.precision_arg].value.integer;
        if (p >= 0) {
            has_precision = true;
            precision = static_cast<size_t>(p);
        }
    } else if (d.precision_start) {
        has_precision = true;
        precision = digits_value(d.precision_start + 1, d.precision_end);
    }

    char digits[64];
    size_t digit_count = 0;
    for (uint64_t v = value; v; v >>= 1)
        digits[sizeof digits - ++digit_count] = static_cast<char>('0' + (v & 1));
    if (value == 0 && !(has_precision && precision == 0))
        digits[sizeof digits - ++digit_count] = '0';
    size_t leading_zeros = has_precision && precision > digit_count ? precision - digit_count : 0;
    const char* prefix = (d.flags & FF_ALTERNATE) && value ? "0b" : "";
    size_t prefix_length = strlen(prefix);
    size_t body = prefix_length + leading_zeros + digit_count;
    size_t padding = width > body ? width - body : 0;

    bool zero_pad = !left && (d.flags & FF_ZERO) && !has_precision;
    if (!left && !zero_pad && !out.append_repeated(' ', padding))
        return false;
    if (!out.append(prefix, prefix_length))
        return false;
    if (zero_pad)
        leading_zeros += padding;
    if (!out.append_repeated('0', leading_zeros) || !out.append(digits + sizeof digits - digit_count, digit_count))
        return false;
    return !left || out.append_repeated(' ', padding);
}

// Formats one directive through the C library at the end of the result.
bool append_converted(result_buffer& out, char* scratch, const format_directive& d, const format_args& args)
{
    const format_arg& arg = args.list[d.value_arg];
    rebuild_directive(scratch, d, arg.type);
    star_values stars{0, 0, 0};
    if (d.width_arg != format_no_arg)
        stars.first = static_cast<int>(args.list[d.width_arg].value.integer), ++stars.count;
    if (d.precision_arg != format_no_arg) {
        int precision = static_cast<int>(args.list[d.precision_arg].value.integer);
        if (stars.count)
            stars.second = precision;
        else
            stars.first = precision;
        ++stars.count;
    }

    for (;;) {
        if (!out.reserve(out.length() + 2))
            return false;
        out.data()[out.length()] = '\0';
        int saved = errno;
        errno = 0;
        size_t room = out.capacity() - out.length();
        if (room > largest_room)
            room = largest_room;
        int count = format_value(out.data() + out.length(), room, scratch, stars, arg);
        if (count < 0) {
            if (errno == 0)
                errno = d.conversion == 'c' || d.conversion == 's' ? EILSEQ : EINVAL;
            return false;
        }
        size_t n = static_cast<size_t>(count);
        if (n < room && out.data()[out.length() + n] != '\0')
            abort();
        if (n + 1 >= room) {
            if (room >= largest_room) {
                errno = EOVERFLOW;
                return false;
            }
            size_t wanted = out.length() + n + 2;
            size_t doubled = out.capacity() * 2;
            if (!out.reserve(wanted > doubled ? wanted : doubled))
                return false;
            errno = saved;
            continue;
        }
        errno = saved;
        out.add_length(n);
        return true;
    }
}

bool format_all(result_buffer& out, char* scratch, const char* format, const format_directives& dirs,
                const format_args& args)
{
    const char* text = format;
    for (size_t i = 0; i < dirs.count; ++i) {
        const format_directive& d = dirs.list[i];
        if (!out.append(text, d.start - text))
            return false;
        text = d.end;
        switch (d.conversion) {
        case '%':
            if (!out.append("%", 1))
                return false;
            break;
        case 'n':
            store_count(args.list[d.value_arg], out.length());
            break;
        case 'b':
            if (!append_binary(out, d, args))
                return false;
            break;
        default:
            if (!append_converted(out, scratch, d, args))
                return false;
        }
    }
    return out.append(text, strlen(text));
}

}  // namespace

char* format_to_buffer(char* buffer, size_t* length, const char* format, va_list args)
{
    int saved_errno = errno;
    format_directives dirs;
    format_args list;
    if (format_parse(format, &dirs, &list) < 0)
        return nullptr;
    if (format_fetch_args(args, &list) < 0) {
        format_parse_release(&dirs, &list);
        return nullptr;
    }

    size_t scratch_size = 7 + dirs.longest_width + dirs.longest_precision + 6;
    char stack_scratch[stack_scratch_limit];
    char* scratch = stack_scratch;
    if (scratch_size >= stack_scratch_limit) {
        scratch = static_cast<char*>(malloc(scratch_size));
        if (!scratch) {
            format_parse_release(&dirs, &list);
            errno = ENOMEM;
            return nullptr;
        }
    }

    result_buffer out(buffer, buffer ? *length : 0);
    char* result = nullptr;
    if (format_all(out, scratch, format, dirs, list))
        result = out.finish();
    if (!result)
        out.release();
    if (scratch != stack_scratch)
        free(scratch);
    format_parse_release(&dirs, &list);
    if (!result)
        return nullptr;
    *length = out.length();
    errno = saved_errno;
    return result;
}
