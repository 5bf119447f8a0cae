// An array with inline room for a few elements that moves to the heap when
// it grows past them. Elements are trivially copyable.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T, std::size_t Inline>
struct growable_array {
    static_assert(std::is_trivially_copyable_v<T>);

    std::size_t count = 0;
    std::size_t capacity = Inline;
    T* elements = inline_room;
    T inline_room[Inline];

    growable_array() = default;
    growable_array(const growable_array& other) { copy_from(other); }
    growable_array(growable_array&& other) noexcept { take_from(other); }
    growable_array& operator=(const growable_array& other)
    {
        if (this != &other)
            copy_from(other);
        return *this;
    }
    growable_array& operator=(growable_array&& other) noexcept
    {
        if (this != &other) {
            release();
            take_from(other);
        }
        return *this;
    }
    ~growable_array() { release(); }

    T& operator[](std::size_t i) { return elements[i]; }
    const T& operator[](std::size_t i) const { return elements[i]; }
    T* begin() { return elements; }
    T* end() { return elements + count; }
    const T* begin() const { return elements; }
    const T* end() const { return elements + count; }

private:
    void copy_from(const growable_array& other);
    void take_from(growable_array& other) noexcept
    {
        if (other.elements == other.inline_room) {
            elements = inline_room;
            capacity = Inline;
            std::memcpy(inline_room, other.inline_room, other.count * sizeof(T));
        } else {
            elements = other.elements;
            capacity = other.capacity;
            other.elements = other.inline_room;
            other.capacity = Inline;
        }
        count = other.count;
        other.count = 0;
    }
    void release()
    {
        if (elements != inline_room)
            std::free(elements);
        elements = inline_room;
        capacity = Inline;
        count = 0;
    }
};

// Sets the element count. Within the capacity only the count changes;
// beyond it the storage moves from the inline room to an allocation (or is
// reallocated), keeping the elements, and the capacity becomes the size.
// False, with ENOMEM in errno, when the size overflows or memory runs out.
template <typename T, std::size_t Inline>
bool growable_array_resize(growable_array<T, Inline>& array, std::size_t size)
{
    if (size <= array.capacity) {
        array.count = size;
        return true;
    }
    if (size > SIZE_MAX / sizeof(T)) {
        errno = ENOMEM;
        return false;
    }
    T* grown;
    if (array.elements == array.inline_room) {
        grown = static_cast<T*>(std::malloc(size * sizeof(T)));
        if (grown)
            std::memcpy(grown, array.inline_room, array.count * sizeof(T));
    } else {
        grown = static_cast<T*>(std::realloc(array.elements, size * sizeof(T)));
    }
    if (!grown) {
        errno = ENOMEM;
        return false;
    }
    array.elements = grown;
    array.count = array.capacity = size;
    return true;
}

template <typename T, std::size_t Inline>
void growable_array<T, Inline>::copy_from(const growable_array& other)
{
    if (!growable_array_resize(*this, other.count))
        throw std::bad_alloc{};
    std::memcpy(elements, other.elements, other.count * sizeof(T));
}
