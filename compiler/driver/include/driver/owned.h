// Owning handles for what the run state holds: each frees its storage when
// it is given another value or destroyed, and reads as the plain pointer (so
// what one holds is never freed by hand), so resetting a record is assigning
// a fresh one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "containers/heap_vector.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

template <typename T, typename Release>
class owned_ptr {
public:
    owned_ptr() = default;
    // Takes ownership of pointer.
    explicit owned_ptr(T* pointer) : pointer_(pointer) {}
    owned_ptr(const owned_ptr&) = delete;
    owned_ptr(owned_ptr&& other) noexcept : pointer_(other.release()) {}
    owned_ptr& operator=(const owned_ptr&) = delete;
    owned_ptr& operator=(owned_ptr&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    // Takes ownership of pointer, freeing what was held.
    owned_ptr& operator=(T* pointer)
    {
        reset(pointer);
        return *this;
    }
    ~owned_ptr() { reset(nullptr); }

    operator T*() const { return pointer_; }
    T* get() const { return pointer_; }
    // Gives up ownership without freeing.
    T* release() { return std::exchange(pointer_, nullptr); }
    void reset(T* pointer)
    {
        T* old = std::exchange(pointer_, pointer);
        if (old != nullptr && old != pointer)
            Release{}(old);
    }

private:
    T* pointer_ = nullptr;
};

struct free_storage {
    void operator()(void* storage) const { std::free(storage); }
};
struct close_file {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A malloc'd text or array.
using owned_text = owned_ptr<char, free_storage>;
template <typename T>
using owned_array = owned_ptr<T, free_storage>;
using owned_file = owned_ptr<std::FILE, close_file>;

// A list of malloc'd texts.
class owned_text_list {
public:
    owned_text_list() = default;
    owned_text_list(const owned_text_list&) = delete;
    owned_text_list(owned_text_list&& other) noexcept : texts_(std::exchange(other.texts_, {})) {}
    owned_text_list& operator=(const owned_text_list&) = delete;
    owned_text_list& operator=(owned_text_list&& other) noexcept
    {
        if (this != &other) {
            clear();
            texts_ = std::exchange(other.texts_, {});
        }
        return *this;
    }
    ~owned_text_list() { clear(); }

    // Takes ownership of text.
    char* push(char* text) { return texts_.push(text); }
    void clear()
    {
        for (char* text : texts_)
            std::free(text);
        texts_.release();
    }
    std::uint32_t length() const { return texts_.length(); }
    bool is_empty() const { return texts_.is_empty(); }
    char* operator[](std::uint32_t index) const { return texts_[index]; }
    char* const* begin() const { return texts_.begin(); }
    char* const* end() const { return texts_.end(); }

private:
    heap_vector<char*> texts_;
};

// An obstack set up on first use and released with its owner.
struct owned_obstack : obstack {
    owned_obstack() : obstack{} {}
    owned_obstack(const owned_obstack&) = delete;
    owned_obstack(owned_obstack&& other) noexcept : obstack(other) { other.forget(); }
    owned_obstack& operator=(const owned_obstack&) = delete;
    owned_obstack& operator=(owned_obstack&& other) noexcept
    {
        if (this != &other) {
            release();
            static_cast<obstack&>(*this) = other;
            other.forget();
        }
        return *this;
    }
    ~owned_obstack() { release(); }

    bool ready() const { return chunk != nullptr; }
    void make_ready()
    {
        if (!ready())
            obstack_init_sized(this, 0, 0, malloc_or_exit, std::free);
    }
    void release()
    {
        if (ready())
            obstack_release(this, nullptr);
        forget();
    }

private:
    void forget() { static_cast<obstack&>(*this) = obstack{}; }
};
