#include "fileutils/format_parse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

enum class size_kind {
    none,
    hh,
    h,
    l,
    ll,
    exact8,
    exact16,
    exact32,
    exact64,
    fast8,
    fast16,
    fast32,
    fast64
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads "digits$"; returns the 0-based position, or format_no_arg when the
// text is not a position. Sets *bad for 0 or an overflowing number.
size_t read_position(const char*& cp, bool* bad)
{
    const char* p = cp;
    if (!is_digit(*p))
        return format_no_arg;
    size_t n = 0;
    bool overflow = false;
    // Positions beyond the largest int cannot name a real argument.
    for (; is_digit(*p); ++p) {
        n = n * 10 + (*p - '0');
        if (n > INT_MAX) {
            overflow = true;
            n = INT_MAX;
        }
    }
    if (*p != '$')
        return format_no_arg;
    if (overflow || n == 0) {
        *bad = true;
        return format_no_arg;
    }
    cp = p + 1;
    return n - 1;
}

class parser {
public:
    parser(format_directives* directives, format_args* args) : dirs_(directives), args_(args) {}

    int run(const char* format);

private:
    bool add_directive(const format_directive& d);
    bool register_arg(size_t index, format_arg_type type);
    bool next_counter(size_t* index);
    bool parse_one(const char*& cp, format_directive& d);

    format_directives* dirs_;
    format_args* args_;
    size_t capacity_dirs_ = 7;
    size_t capacity_args_ = 7;
    size_t counter_ = 0;
    // Every position up to the highest must have a directive, and each takes
    // at least two bytes of the format, so no valid position exceeds this.
    size_t format_length_ = 0;
};

// Grows a list that starts in its record's inline array to hold at least
// wanted elements, doubling; false with errno ENOMEM.
template <typename T, size_t N>
bool grow_list(T*& list, T (&inline_list)[N], size_t& capacity, size_t wanted)
{
    if (wanted <= capacity)
        return true;
    size_t grown;
    if (__builtin_mul_overflow(capacity, 2, &grown) || grown < wanted)
        grown = wanted;
    T* block = static_cast<T*>(reallocarray(list == inline_list ? nullptr : list, grown, sizeof(T)));
    if (!block) {
        errno = ENOMEM;
        return false;
    }
    if (list == inline_list)
        memcpy(block, inline_list, sizeof inline_list);
    list = block;
    capacity = grown;
    return true;
}

bool parser::add_directive(const format_directive& d)
{
    if (!grow_list(dirs_->list, dirs_->inline_list, capacity_dirs_, dirs_->count + 1))
        return false;
    dirs_->list[dirs_->count++] = d;
    return true;
}

bool parser::register_arg(size_t index, format_arg_type type)
{
    if (!grow_list(args_->list, args_->inline_list, capacity_args_, index + 1))
        return false;
    while (args_->count <= index)
        args_->list[args_->count++].type = FA_NONE;
    format_arg& slot = args_->list[index];
    if (slot.type == FA_NONE) {
        slot.type = type;
        return true;
    }
    if (slot.type != type) {
        errno = EINVAL;
        return false;
    }
    return true;
}

bool parser::next_counter(size_t* index)
{
    if (counter_ == format_no_arg - 1) {
        errno = EINVAL;
        return false;
    }
    *index = counter_++;
    return true;
}

format_arg_type integer_type(size_kind size, bool is_signed)
{
    static constexpr format_arg_type signed_types[] = {
        FA_INT,   FA_SCHAR, FA_SHORT,     FA_LONG,       FA_LONGLONG,   FA_INT8,       FA_INT16,
        FA_INT32, FA_INT64, FA_INT_FAST8, FA_INT_FAST16, FA_INT_FAST32, FA_INT_FAST64,
    };
    format_arg_type t = signed_types[static_cast<int>(size)];
    return is_signed ? t : static_cast<format_arg_type>(t + 1);
}

format_arg_type count_type(size_kind size)
{
    static constexpr format_arg_type types[] = {
        FA_COUNT_INT,        FA_COUNT_SCHAR,      FA_COUNT_SHORT,      FA_COUNT_LONG,  FA_COUNT_LONGLONG,
        FA_COUNT_INT8,       FA_COUNT_INT16,      FA_COUNT_INT32,      FA_COUNT_INT64, FA_COUNT_INT_FAST8,
        FA_COUNT_INT_FAST16, FA_COUNT_INT_FAST32, FA_COUNT_INT_FAST64,
    };
    return types[static_cast<int>(size)];
}

bool read_size(const char*& cp, size_kind* size)
{
    switch (*cp) {
    case 'h':
        if (cp[1] == 'h') {
            *size = size_kind::hh;
            cp += 2;
        } else {
            *size = size_kind::h;
            ++cp;
        }
        return true;
    case 'l':
        if (cp[1] == 'l') {
            *size = size_kind::ll;
            cp += 2;
        } else {
            *size = size_kind::l;
            ++cp;
        }
        return true;
    case 'L':
        *size = size_kind::ll;
        ++cp;
        return true;
    case 'j':
    case 'z':
    case 'Z':
    case 't':
        *size = size_kind::l;
        ++cp;
        return true;
    case 'w':
        break;
    default:
        return true;
    }
    const char* p = cp + 1;
    bool fast = *p == 'f';
    if (fast)
        ++p;
    static constexpr struct {
        const char* digits;
        size_kind exact;
        size_kind fast;
    } widths[] = {
        {"8", size_kind::exact8, size_kind::fast8},
        {"16", size_kind::exact16, size_kind::fast16},
        {"32", size_kind::exact32, size_kind::fast32},
        {"64", size_kind::exact64, size_kind::fast64},
    };
    for (const auto& w : widths) {
        size_t n = strlen(w.digits);
        if (strncmp(p, w.digits, n) == 0 && !is_digit(p[n])) {
            *size = fast ? w.fast : w.exact;
            cp = p + n;
            return true;
        }
    }
    return false;
}

bool parser::parse_one(const char*& cp, format_directive& d)
{
    bool bad = false;
    size_t position = read_position(cp, &bad);
    if (bad || (position != format_no_arg && position >= format_length_)) {
        errno = EINVAL;
        return false;
    }

    for (;; ++cp) {
        switch (*cp) {
        case '\'':
            d.flags |= FF_GROUP;
            continue;
        case '-':
            d.flags |= FF_LEFT;
            continue;
        case '+':
            d.flags |= FF_SIGN;
            continue;
        case ' ':
            d.flags |= FF_SPACE;
            continue;
        case '#':
            d.flags |= FF_ALTERNATE;
            continue;
        case '0':
            d.flags |= FF_ZERO;
            continue;
        }
        break;
    }

    auto star_argument = [&](size_t* index) {
        ++cp;
        size_t star_position = read_position(cp, &bad);
        if (bad || (star_position != format_no_arg && star_position >= format_length_)) {
            errno = EINVAL;
            return false;
        }
        if (star_position == format_no_arg && !next_counter(&star_position))
            return false;
        *index = star_position;
        return register_arg(star_position, FA_INT);
    };

    if (*cp == '*') {
        d.width_start = cp;
        d.width_end = cp + 1;
        if (!star_argument(&d.width_arg))
            return false;
    } else if (is_digit(*cp)) {
        d.width_start = cp;
        while (is_digit(*cp))
            ++cp;
        d.width_end = cp;
    }

    if (*cp == '.') {
        d.precision_start = cp;
        ++cp;
        if (*cp == '*') {
            d.precision_end = cp + 1;
            if (!star_argument(&d.precision_arg))
                return false;
        } else {
            while (is_digit(*cp))
                ++cp;
            d.precision_end = cp;
        }
    }

    size_kind size = size_kind::none;
    if (!read_size(cp, &size)) {
        errno = EINVAL;
        return false;
    }

    bool wide = size == size_kind::l || size == size_kind::ll;
    format_arg_type type;
    char conversion = *cp;
    switch (conversion) {
    case 'd':
    case 'i':
        type = integer_type(size, true);
        break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'b':
        type = integer_type(size, false);
        break;
    case 'a':
    case 'A':
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        type = size == size_kind::ll ? FA_LONGDOUBLE : FA_DOUBLE;
        break;
    case 'c':
        type = wide ? FA_WIDE_CHAR : FA_CHAR;
        break;
    case 's':
        type = wide ? FA_WIDE_STRING : FA_STRING;
        break;
    case 'C':
        type = FA_WIDE_CHAR;
        conversion = 'c';
        break;
    case 'S':
        type = FA_WIDE_STRING;
        conversion = 's';
        break;
    case 'p':
        type = FA_POINTER;
        break;
    case 'n':
        type = count_type(size);
        break;
    case '%':
        type = FA_NONE;
        break;
    default:
        errno = EINVAL;
        return false;
    }
    ++cp;
    d.conversion = conversion;
    d.end = cp;
    if (type == FA_NONE)
        return true;
    if (position == format_no_arg && !next_counter(&position))
        return false;
    d.value_arg = position;
    return register_arg(position, type);
}

int parser::run(const char* format)
{
    format_length_ = strlen(format);
    dirs_->count = 0;
    dirs_->list = dirs_->inline_list;
    dirs_->longest_width = 0;
    dirs_->longest_precision = 0;
    args_->count = 0;
    args_->list = args_->inline_list;

    for (const char* cp = format; *cp; ++cp) {
        if (*cp != '%')
            continue;
        format_directive d{};
        d.start = cp;
        d.width_arg = d.precision_arg = d.value_arg = format_no_arg;
        ++cp;
        if (!parse_one(cp, d) || !add_directive(d)) {
            format_parse_release(dirs_, args_);
            return -1;
        }
        if (d.width_start && size_t(d.width_end - d.width_start) > dirs_->longest_width)
            dirs_->longest_width = d.width_end - d.width_start;
        if (d.precision_start && size_t(d.precision_end - d.precision_start) > dirs_->longest_precision)
            dirs_->longest_precision = d.precision_end - d.precision_start;
        cp = d.end - 1;
    }
    return 0;
}

template <typename T>
long long read_signed(va_list& args)
{
    if constexpr (sizeof(T) <= sizeof(int))
        return static_cast<T>(va_arg(args, int));
    else
        return static_cast<long long>(va_arg(args, T));
}

template <typename T>
unsigned long long read_unsigned(va_list& args)
{
    if constexpr (sizeof(T) <= sizeof(int))
        return static_cast<T>(va_arg(args, unsigned));
    else
        return static_cast<unsigned long long>(va_arg(args, T));
}

bool fetch_one(va_list& args, format_arg& arg)
{
    auto& v = arg.value;
    switch (arg.type) {
    case FA_NONE:
        return false;
    case FA_SCHAR:
        v.integer = read_signed<signed char>(args);
        break;
    case FA_UCHAR:
        v.unsigned_integer = read_unsigned<unsigned char>(args);
        break;
    case FA_SHORT:
        v.integer = read_signed<short>(args);
        break;
    case FA_USHORT:
        v.unsigned_integer = read_unsigned<unsigned short>(args);
        break;
    case FA_INT:
        v.integer = read_signed<int>(args);
        break;
    case FA_UINT:
        v.unsigned_integer = read_unsigned<unsigned>(args);
        break;
    case FA_LONG:
        v.integer = read_signed<long>(args);
        break;
    case FA_ULONG:
        v.unsigned_integer = read_unsigned<unsigned long>(args);
        break;
    case FA_LONGLONG:
        v.integer = read_signed<long long>(args);
        break;
    case FA_ULONGLONG:
        v.unsigned_integer = read_unsigned<unsigned long long>(args);
        break;
    case FA_INT8:
        v.integer = read_signed<int8_t>(args);
        break;
    case FA_UINT8:
        v.unsigned_integer = read_unsigned<uint8_t>(args);
        break;
    case FA_INT16:
        v.integer = read_signed<int16_t>(args);
        break;
    case FA_UINT16:
        v.unsigned_integer = read_unsigned<uint16_t>(args);
        break;
    case FA_INT32:
        v.integer = read_signed<int32_t>(args);
        break;
    case FA_UINT32:
        v.unsigned_integer = read_unsigned<uint32_t>(args);
        break;
    case FA_INT64:
        v.integer = read_signed<int64_t>(args);
        break;
    case FA_UINT64:
        v.unsigned_integer = read_unsigned<uint64_t>(args);
        break;
    case FA_INT_FAST8:
        v.integer = read_signed<int_fast8_t>(args);
        break;
    case FA_UINT_FAST8:
        v.unsigned_integer = read_unsigned<uint_fast8_t>(args);
        break;
    case FA_INT_FAST16:
        v.integer = read_signed<int_fast16_t>(args);
        break;
    case FA_UINT_FAST16:
        v.unsigned_integer = read_unsigned<uint_fast16_t>(args);
        break;
    case FA_INT_FAST32:
        v.integer = read_signed<int_fast32_t>(args);
        break;
    case FA_UINT_FAST32:
        v.unsigned_integer = read_unsigned<uint_fast32_t>(args);
        break;
    case FA_INT_FAST64:
        v.integer = read_signed<int_fast64_t>(args);
        break;
    case FA_UINT_FAST64:
        v.unsigned_integer = read_unsigned<uint_fast64_t>(args);
        break;
    case FA_DOUBLE:
        v.floating = va_arg(args, double);
        break;
    case FA_LONGDOUBLE:
        v.long_floating = va_arg(args, long double);
        break;
    case FA_CHAR:
        v.integer = va_arg(args, int);
        break;
    case FA_WIDE_CHAR:
        v.unsigned_integer = va_arg(args, wint_t);
        break;
    case FA_STRING:
        v.string = va_arg(args, const char*);
        if (!v.string)
            v.string = "(NULL)";
        break;
    case FA_WIDE_STRING:
        v.wide_string = va_arg(args, const wchar_t*);
        if (!v.wide_string)
            v.wide_string = L"(NULL)";
        break;
    default:
        v.pointer = va_arg(args, void*);
        break;
    }
    return true;
}

}  // namespace

int format_parse(const char* format, format_directives* directives, format_args* args)
{
    parser p(directives, args);
    return p.run(format);
}

void format_parse_release(format_directives* directives, format_args* args)
{
    if (directives->list != directives->inline_list)
        free(directives->list);
    if (args->list != args->inline_list)
        free(args->list);
    directives->list = directives->inline_list;
    args->list = args->inline_list;
}

int format_fetch_args(va_list args, format_args* list)
{
    va_list copy;
    va_copy(copy, args);
    int result = 0;
    for (size_t i = 0; i < list->count; ++i) {
        if (!fetch_one(copy, list->list[i])) {
            errno = EINVAL;
            result = -1;
            break;
        }
    }
    va_end(copy);
    return result;
}
