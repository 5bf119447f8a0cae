// A small JSON tree for the machine-readable diagnostic outputs: values are
// built bottom-up, owned by their parent and printed compactly through a
// pretty-printer. Objects keep their members in insertion order.
#pragma once

#include <cstddef>
#include <cstdio>

#include "containers/heap_vector.h"
#include "containers/prime_hash_map.h"

class pp_context;

enum json_kind : int {
    JSON_OBJECT = 0,
    JSON_ARRAY = 1,
    JSON_INTEGER = 2,
    JSON_FLOAT = 3,
    JSON_STRING = 4,
    JSON_TRUE = 5,
    JSON_FALSE = 6,
    JSON_NULL = 7
};

struct json_value {
    json_value() = default;
    json_value(const json_value&) = delete;
    json_value& operator=(const json_value&) = delete;
    virtual ~json_value();
    virtual json_kind kind() const = 0;
    virtual void print(pp_context* printer) const = 0;
    // Prints the value to stream and flushes it.
    void dump(FILE* stream) const;
};

struct json_object : json_value {
    json_object();
    ~json_object() override;
    json_kind kind() const override { return JSON_OBJECT; }
    void print(pp_context* printer) const override;
    // Takes ownership of value; a present key keeps its place.
    void set(const char* key, json_value* value);
    void set_string(const char* key, const char* text);
    void set_integer(const char* key, long number);
    void set_bool(const char* key, bool flag);
    json_value* get(const char* key);
    unsigned member_count() const { return order.length(); }

private:
    mutable prime_hash_map<const char*, json_value*, string_key_traits> members;
    heap_vector<const char*> order;  // the keys, owned by members
};

struct json_array : json_value {
    ~json_array() override;
    json_kind kind() const override { return JSON_ARRAY; }
    void print(pp_context* printer) const override;
    // Takes ownership of value.
    void append(json_value* value);
    unsigned length() const { return elements.length(); }
    json_value* at(unsigned i) const { return elements[i]; }

private:
    heap_vector<json_value*> elements;
};

struct json_integer : json_value {
    explicit json_integer(long value) : value(value) {}
    json_kind kind() const override { return JSON_INTEGER; }
    void print(pp_context* printer) const override;
    long value;
};

struct json_float : json_value {
    explicit json_float(double value) : value(value) {}
    json_kind kind() const override { return JSON_FLOAT; }
    void print(pp_context* printer) const override;
    double value;
};

struct json_string : json_value {
    explicit json_string(const char* text);
    json_string(const char* bytes, size_t length);
    ~json_string() override;
    json_kind kind() const override { return JSON_STRING; }
    void print(pp_context* printer) const override;
    const char* bytes() const { return text; }
    size_t length() const { return size; }

private:
    char* text;  // NUL-terminated copy, which may hold further NULs
    size_t size;
};

struct json_literal : json_value {
    // JSON_TRUE, JSON_FALSE or JSON_NULL.
    explicit json_literal(json_kind literal) : literal(literal) {}
    explicit json_literal(bool flag) : literal(flag ? JSON_TRUE : JSON_FALSE) {}
    json_kind kind() const override { return literal; }
    void print(pp_context* printer) const override;

private:
    json_kind literal;
};
