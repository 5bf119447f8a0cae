// Typed open-addressing hash table with prime sizes and double hashing; the
// elements live in the slot array itself. A zero-filled slot is empty.
//
// Traits describe the element type:
//   using value_type = ...;    trivially copyable, all-zero bits = empty
//   using compare_type = ...;  what lookups are made with
//   static std::uint32_t hash(const value_type&);
//   static bool equal(const value_type&, const compare_type&);
//   static bool is_empty(const value_type&);
//   static bool is_deleted(const value_type&);
//   static void mark_empty(value_type&);
//   static void mark_deleted(value_type&);
#pragma once

#include "support/prime_sizes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

enum prime_hash_insert {
    PRIME_HASH_NO_INSERT = 0,
    PRIME_HASH_INSERT = 1
};

// Index of the smallest table prime not below size; beyond the largest prime
// a consistency check fails.
unsigned hash_table_higher_prime_index(unsigned long size);
// Zero-filled slot array, from the no-collector allocator when collected.
void* hash_table_alloc_entries(std::size_t count, std::size_t size, bool collected);
void hash_table_free_entries(void* entries, bool collected);

template <typename Traits>
class prime_hash_table {
public:
    using value_type = typename Traits::value_type;
    using compare_type = typename Traits::compare_type;
    static_assert(std::is_trivially_copyable_v<value_type>, "slots are zero-filled and copied");

    explicit prime_hash_table(std::size_t size = 13, bool collected = false) : collected_(collected)
    {
        prime_index_ = hash_table_higher_prime_index(size);
        slot_count_ = prime_size_table[prime_index_].prime;
        slots_ = alloc_entries(slot_count_);
    }
    prime_hash_table(const prime_hash_table&) = delete;
    prime_hash_table& operator=(const prime_hash_table&) = delete;
    ~prime_hash_table() { hash_table_free_entries(slots_, collected_); }

    std::size_t size() const { return slot_count_; }
    std::size_t elements() const { return element_count_ - deleted_count_; }
    std::size_t elements_with_deleted() const { return element_count_; }
    std::uint32_t searches() const { return searches_; }
    std::uint32_t collisions() const { return collisions_; }
    double collision_ratio() const { return searches_ == 0 ? 0 : static_cast<double>(collisions_) / searches_; }

    // The slot of the element equal to key, or the first empty slot of its
    // probe sequence (test it with Traits::is_empty).
    value_type& find_with_hash(const compare_type& key, std::uint32_t hash)
    {
        ++searches_;
        std::size_t index = prime_size_mod(hash, prime_index_);
        value_type* slot = &slots_[index];
        if (Traits::is_empty(*slot) || (!Traits::is_deleted(*slot) && Traits::equal(*slot, key)))
            return *slot;
        std::size_t step = prime_size_step(hash, prime_index_);
        for (;;) {
            ++collisions_;
            index = next_index(index, step);
            slot = &slots_[index];
            if (Traits::is_empty(*slot) || (!Traits::is_deleted(*slot) && Traits::equal(*slot, key)))
                return *slot;
        }
    }

    // The slot of the equal element; else null, or with PRIME_HASH_INSERT a
    // free slot reserved (and counted) for the key, which the caller fills.
    value_type* find_slot_with_hash(const compare_type& key, std::uint32_t hash, prime_hash_insert insert)
    {
        if (insert == PRIME_HASH_INSERT && slot_count_ * 3 <= element_count_ * 4)
            expand();
        ++searches_;
        std::size_t index = prime_size_mod(hash, prime_index_);
        value_type* first_deleted = nullptr;
        value_type* slot = &slots_[index];
        if (!Traits::is_empty(*slot)) {
            if (Traits::is_deleted(*slot))
                first_deleted = slot;
            else if (Traits::equal(*slot, key))
                return slot;
            std::size_t step = prime_size_step(hash, prime_index_);
            for (;;) {
                ++collisions_;
                index = next_index(index, step);
                slot = &slots_[index];
                if (Traits::is_empty(*slot))
                    break;
                if (Traits::is_deleted(*slot)) {
                    if (first_deleted == nullptr)
                        first_deleted = slot;
                } else if (Traits::equal(*slot, key)) {
                    return slot;
                }
            }
        }
        if (insert == PRIME_HASH_NO_INSERT)
            return nullptr;
        if (first_deleted != nullptr) {
            --deleted_count_;
            Traits::mark_empty(*first_deleted);
            return first_deleted;
        }
        ++element_count_;
        return slot;
    }

    // Marks the element equal to key deleted; false when there is none.
    bool remove_elt_with_hash(const compare_type& key, std::uint32_t hash)
    {
        value_type& slot = find_with_hash(key, hash);
        if (Traits::is_empty(slot))
            return false;
        Traits::mark_deleted(slot);
        ++deleted_count_;
        return true;
    }

    void expand()
    {
        std::size_t live = elements();
        std::size_t old_count = slot_count_;
        unsigned index = prime_index_;
        if (live * 2 > old_count || (live * 8 < old_count && old_count > 32))
            index = hash_table_higher_prime_index(live * 2);
        value_type* old_slots = slots_;
        slot_count_ = prime_size_table[index].prime;
        prime_index_ = index;
        slots_ = alloc_entries(slot_count_);
        element_count_ = live;
        deleted_count_ = 0;
        for (std::size_t i = 0; i < old_count; ++i) {
            value_type& element = old_slots[i];
            if (!Traits::is_empty(element) && !Traits::is_deleted(element))
                *first_empty_slot(Traits::hash(element)) = element;
        }
        hash_table_free_entries(old_slots, collected_);
    }

    // Calls visit(value_type&) for every live slot in slot order; a visitor
    // returning bool stops the walk by returning false.
    template <typename Visitor>
    void for_each(Visitor visit)
    {
        for (std::size_t i = 0; i < slot_count_; ++i) {
            value_type& element = slots_[i];
            if (Traits::is_empty(element) || Traits::is_deleted(element))
                continue;
            if constexpr (std::is_same_v<decltype(visit(element)), bool>) {
                if (!visit(element))
                    return;
            } else {
                visit(element);
            }
        }
    }

    void empty()
    {
        std::memset(static_cast<void*>(slots_), 0, slot_count_ * sizeof(value_type));
        element_count_ = deleted_count_ = 0;
    }

private:
    std::size_t next_index(std::size_t index, std::size_t step) const
    {
        index += step;
        return index >= slot_count_ ? index - slot_count_ : index;
    }

    value_type* first_empty_slot(std::uint32_t hash)
    {
        std::size_t index = prime_size_mod(hash, prime_index_);
        if (Traits::is_empty(slots_[index]))
            return &slots_[index];
        std::size_t step = prime_size_step(hash, prime_index_);
        do
            index = next_index(index, step);
        while (!Traits::is_empty(slots_[index]));
        return &slots_[index];
    }

    value_type* alloc_entries(std::size_t count)
    {
        return static_cast<value_type*>(hash_table_alloc_entries(count, sizeof(value_type), collected_));
    }

    value_type* slots_;
    std::size_t slot_count_;
    std::size_t element_count_ = 0;
    std::size_t deleted_count_ = 0;
    std::uint32_t searches_ = 0;
    std::uint32_t collisions_ = 0;
    unsigned prime_index_;
    bool collected_;
};
