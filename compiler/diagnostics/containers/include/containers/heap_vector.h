// Growable array of trivially copyable elements in one heap block: a small
// header followed by the elements. The empty vector is a null block; a vector
// can start in storage embedded in its owner (heap_vector_inline).
//
// A heap_vector is a plain handle with no destructor, so it can live in
// plain records; heap_vector_release frees its block.
#pragma once

#include "support/alloc_or_exit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

struct heap_vector_header {
    std::uint32_t allocated : 31;
    std::uint32_t uses_inline_storage : 1;
    std::uint32_t length;
};
static_assert(sizeof(heap_vector_header) == 8);

// The growth rule shared by every element type; current < wanted.
std::uint32_t calculate_allocation_1(std::uint32_t current, std::uint32_t wanted);

template <typename T>
class heap_vector {
    static_assert(std::is_trivially_copyable_v<T>, "heap_vector elements move with realloc");

public:
    static constexpr std::size_t elements_offset = (sizeof(heap_vector_header) + alignof(T) - 1) & ~(alignof(T) - 1);

    heap_vector() = default;

    std::uint32_t length() const { return block_ != nullptr ? block_->length : 0; }
    std::uint32_t allocated() const { return block_ != nullptr ? block_->allocated : 0; }
    bool is_empty() const { return length() == 0; }
    bool uses_inline_storage() const { return block_ != nullptr && block_->uses_inline_storage; }
    std::uint32_t space() const { return allocated() - length(); }

    T* data() { return block_ != nullptr ? elements() : nullptr; }
    const T* data() const { return block_ != nullptr ? elements() : nullptr; }
    T& operator[](std::uint32_t index) { return elements()[index]; }
    const T& operator[](std::uint32_t index) const { return elements()[index]; }
    T& last() { return elements()[block_->length - 1]; }
    T* begin() { return data(); }
    T* end() { return data() + length(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + length(); }

    // Makes room for count elements beyond the length.
    void reserve(std::uint32_t count, bool exact = false)
    {
        if (space() >= count)
            return;
        std::uint32_t length = this->length();
        std::uint32_t allocation;
        if (exact)
            allocation = length + count;
        else if (block_ == nullptr || block_->uses_inline_storage)
            allocation = length + count > 4 ? length + count : 4;
        else
            allocation = calculate_allocation_1(block_->allocated, length + count);
        std::size_t bytes = elements_offset + std::size_t{allocation} * sizeof(T);
        heap_vector_header* block;
        if (block_ != nullptr && block_->uses_inline_storage) {
            block = static_cast<heap_vector_header*>(malloc_or_exit(bytes));
            std::memcpy(reinterpret_cast<char*>(block) + elements_offset, elements(), std::size_t{length} * sizeof(T));
        } else {
            block = static_cast<heap_vector_header*>(realloc_or_exit(block_, bytes));
        }
        block->allocated = allocation;
        block->uses_inline_storage = 0;
        block->length = length;
        block_ = block;
    }
    void reserve_exact(std::uint32_t count) { reserve(count, true); }

    T& push(const T& element)
    {
        reserve(1);
        T* slot = elements() + block_->length++;
        *slot = element;
        return *slot;
    }
    T pop() { return elements()[--block_->length]; }
    void truncate(std::uint32_t length)
    {
        if (block_ != nullptr)
            block_->length = length;
    }
    // Grows to length, leaving new elements zero-filled.
    void safe_grow_cleared(std::uint32_t length)
    {
        std::uint32_t old = this->length();
        if (length <= old)
            return;
        reserve(length - old, true);
        std::memset(static_cast<void*>(elements() + old), 0, std::size_t{length - old} * sizeof(T));
        block_->length = length;
    }
    void insert(std::uint32_t index, const T& element)
    {
        reserve(1);
        T* at = elements() + index;
        std::memmove(static_cast<void*>(at + 1), at, std::size_t{block_->length - index} * sizeof(T));
        *at = element;
        ++block_->length;
    }
    // Keeps the order of the remaining elements.
    void ordered_remove(std::uint32_t index)
    {
        T* at = elements() + index;
        std::memmove(static_cast<void*>(at), at + 1, std::size_t{block_->length - index - 1} * sizeof(T));
        --block_->length;
    }
    // Moves the last element into the hole.
    void unordered_remove(std::uint32_t index)
    {
        elements()[index] = elements()[block_->length - 1];
        --block_->length;
    }
    void block_remove(std::uint32_t index, std::uint32_t count)
    {
        T* at = elements() + index;
        std::memmove(static_cast<void*>(at), at + count, std::size_t{block_->length - index - count} * sizeof(T));
        block_->length -= count;
    }
    void sort(int (*compare)(const void*, const void*));
    void stable_sort(int (*compare)(const void*, const void*));

    // Frees the block; inline storage only gets length 0.
    void release()
    {
        if (block_ == nullptr)
            return;
        if (block_->uses_inline_storage) {
            block_->length = 0;
            return;
        }
        std::free(block_);
        block_ = nullptr;
    }

    // The header of the block, null for the empty vector.
    heap_vector_header* block() const { return block_; }

protected:
    void attach_inline(heap_vector_header* embedded) { block_ = embedded; }

private:
    T* elements() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(block_) + elements_offset); }

    heap_vector_header* block_ = nullptr;
};

template <typename T>
inline void heap_vector_release(heap_vector<T>& vector)
{
    vector.release();
}

// A vector that starts in room for N elements inside this object; it moves
// to the heap when it outgrows them. Not copyable or movable: the vector
// points into the object.
template <typename T, std::uint32_t N>
class heap_vector_inline : public heap_vector<T> {
public:
    heap_vector_inline()
    {
        storage_.header.allocated = N;
        storage_.header.uses_inline_storage = 1;
        storage_.header.length = 0;
        this->attach_inline(&storage_.header);
    }
    heap_vector_inline(const heap_vector_inline&) = delete;
    heap_vector_inline& operator=(const heap_vector_inline&) = delete;
    ~heap_vector_inline() { this->release(); }

private:
    struct embedded_block {
        heap_vector_header header;
        alignas(T) unsigned char elements[N * sizeof(T)];
    } storage_;
    static_assert(offsetof(embedded_block, elements) == heap_vector<T>::elements_offset);
};

#include "containers/sort_elements.h"

template <typename T>
void heap_vector<T>::sort(int (*compare)(const void*, const void*))
{
    if (block_ != nullptr)
        sort_elements(elements(), block_->length, sizeof(T), compare);
}

template <typename T>
void heap_vector<T>::stable_sort(int (*compare)(const void*, const void*))
{
    if (block_ != nullptr)
        stable_sort_elements(elements(), block_->length, sizeof(T), compare);
}
