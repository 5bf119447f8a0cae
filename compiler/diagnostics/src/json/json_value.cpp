/*
 * Builds, owns and prints trees of JSON values. Objects and arrays own the values put into them
 * and delete them with themselves, so a value may be placed in one container only and deleting the
 * root frees the whole tree. Printing goes recursively through the virtual print methods into a
 * pretty printer, which dump sets up around a stdio stream. Misuse such as a null key or value
 * ends in an internal check failure.
 */
#include "diagnostics/json_value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diagnostics/internal_error.h"
#include "diagnostics/pretty_printer.h"
#include "diagnostics/utf8_codec.h"
#include "support/alloc_or_exit.h"

namespace {

const char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the UTF-8 character at text (of left bytes, at least one)
// that is not ASCII, or 0 when its first byte does not begin a valid one.
size_t valid_utf8_length(const char* text, size_t left)
{
    // The decoder advances next and lowers left, which is a copy of the caller's count. The
    // distance next has moved is the character's length.
    const unsigned char* next = reinterpret_cast<const unsigned char*>(text);
    uint32_t code_point;
    if (utf8_decode_char(&next, &left, &code_point) != 0 || code_point > 0x10FFFF)
        return 0;
    return size_t(next - reinterpret_cast<const unsigned char*>(text));
}

// The escape of an ASCII byte in a JSON string, or null when it stands for
// itself; numeric has room for a \u escape.
const char* ascii_escape(unsigned char c, char (&numeric)[8])
{
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        if (c >= 0x20)
            return nullptr;
        std::snprintf(numeric, sizeof numeric, "\\u%04x", c);
        return numeric;
    }
}

// Prints text as a JSON string literal, escaping quotes, backslashes and
// control bytes; each byte that is not part of valid UTF-8 becomes U+FFFD.
void print_json_string(pp_context* printer, const char* text, size_t length)
{
    pp_put_char(printer, '"');
    // Bytes that stand for themselves are not printed one by one: run marks the start of the
    // stretch not yet printed. For a"b, the quote at index 1 first flushes "a", then prints its
    // escape and moves run to "b", which is flushed after the loop.
    const char* run = text;
    const char* const end = text + length;
    for (const char* p = text; p != end;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        char numeric[8];
        const char* replacement;
        if (c < 0x80) {
            replacement = ascii_escape(c, numeric);
        } else if (const size_t valid = valid_utf8_length(p, size_t(end - p))) {
            // A valid character is stepped over whole and stays in the run, so its later bytes are
            // not examined on their own.
            p += valid;
            continue;
        } else {
            replacement = REPLACEMENT_CHARACTER;
        }
        if (!replacement) {
            ++p;
            continue;
        }
        if (run != p)
            pp_put_text(printer, run, p);
        pp_put_string(printer, replacement);
        // Exactly one byte is consumed, so a broken sequence of three bytes can give up to three
        // replacement characters.
        run = ++p;
    }
    if (run != end)
        pp_put_text(printer, run, end);
    pp_put_char(printer, '"');
}

}  // namespace

json_value::~json_value() = default;

// The printer is local to the call, so its text has to be flushed to the stream before it goes
// away.
void json_value::dump(FILE* stream) const
{
    pp_context printer(0);
    pp_set_stream(&printer, stream);
    print(&printer);
    pp_flush_always(&printer);
}

json_object::json_object() : members(13) {}

json_object::~json_object()
{
    // Through the table: looking keys up while freeing them would compare
    // against keys already freed.
    members.for_each([](const char* key, json_value*& value) {
        delete value;
        std::free(const_cast<char*>(key));
    });
    // The vector holds the same key pointers as the table, freed above, so only its storage is
    // released.
    heap_vector_release(order);
}

void json_object::print(pp_context* printer) const
{
    pp_put_char(printer, '{');
    bool first = true;
    // Members print in the order in which their keys were first set, not in the table's order.
    for (const char* key : order) {
        if (!first)
            pp_put_string(printer, ", ");
        first = false;
        // Keys print as strings do, so that any key gives valid JSON.
        print_json_string(printer, key, std::strlen(key));
        pp_put_string(printer, ": ");
        (*members.get(key))->print(printer);
    }
    pp_put_char(printer, '}');
}

// Takes ownership of value but copies key. Setting a key again deletes the old value and keeps the
// key's place in the order, so a pointer obtained earlier from get is no longer valid.
void json_object::set(const char* key, json_value* value)
{
    if (!key || !value)
        internal_check_failed(__FILE__, __LINE__, "set");
    if (json_value** present = members.get(key)) {
        delete *present;
        *present = value;
        return;
    }
    // One copy serves both the table and the order; the destructor frees it once, through the
    // table.
    char* owned_key = strdup_or_exit(key);
    members.put(owned_key, value);
    order.push(owned_key);
}

void json_object::set_string(const char* key, const char* text) { set(key, new json_string(text)); }

void json_object::set_integer(const char* key, long number) { set(key, new json_integer(number)); }

void json_object::set_bool(const char* key, bool flag) { set(key, new json_literal(flag)); }

// Returns null for an absent key. The object keeps ownership of the value.
json_value* json_object::get(const char* key)
{
    if (!key)
        internal_check_failed(__FILE__, __LINE__, "get");
    json_value** present = members.get(key);
    return present ? *present : nullptr;
}

json_array::~json_array()
{
    for (json_value* element : elements)
        delete element;
    heap_vector_release(elements);
}

void json_array::print(pp_context* printer) const
{
    pp_put_char(printer, '[');
    for (unsigned i = 0; i < elements.length(); i++) {
        if (i > 0)
            pp_put_string(printer, ", ");
        elements[i]->print(printer);
    }
    pp_put_char(printer, ']');
}

// Takes ownership of value; the array deletes it in its destructor.
void json_array::append(json_value* value)
{
    if (!value)
        internal_check_failed(__FILE__, __LINE__, "append");
    elements.push(value);
}

void json_integer::print(pp_context* printer) const
{
    char text[1024];
    std::snprintf(text, sizeof text, "%ld", value);
    pp_put_string(printer, text);
}

void json_float::print(pp_context* printer) const
{
    // JSON has no infinities and no NaN.
    if (!std::isfinite(value)) {
        pp_put_string(printer, "null");
        return;
    }
    char text[1024];
    // %g keeps six significant digits, so 0.12345678 is written as 0.123457.
    std::snprintf(text, sizeof text, "%g", value);
    pp_put_string(printer, text);
}

json_string::json_string(const char* text)
{
    if (!text)
        internal_check_failed(__FILE__, __LINE__, "string");
    size = std::strlen(text);
    this->text = static_cast<char*>(malloc_or_exit(size + 1));
    std::memcpy(this->text, text, size + 1);
}

json_string::json_string(const char* bytes, size_t length)
{
    if (!bytes)
        internal_check_failed(__FILE__, __LINE__, "string");
    size = length;
    text = static_cast<char*>(malloc_or_exit(length + 1));
    std::memcpy(text, bytes, length);
    text[length] = '\0';
}

json_string::~json_string() { std::free(text); }

void json_string::print(pp_context* printer) const { print_json_string(printer, text, size); }

void json_literal::print(pp_context* printer) const
{
    switch (literal) {
    case JSON_TRUE:
        pp_put_string(printer, "true");
        return;
    case JSON_FALSE:
        pp_put_string(printer, "false");
        return;
    case JSON_NULL:
        pp_put_string(printer, "null");
        return;
    default:
        internal_check_failed(__FILE__, __LINE__, "print");
    }
}
