// Maps and sets over prime_hash_table for pointer, integer and text keys:
// key 0 marks an empty slot and key 1 a deleted one.
#pragma once

#include "containers/prime_hash_table.h"
#include "support/ptr_table.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Hash and equality of a key type; the markers are the values 0 and 1.
template <typename Key>
struct default_key_traits {
    static std::uint32_t hash(Key key)
    {
        // Wider integers keep only their low 32 bits, so 5 and 0x100000005 hash alike and equal()
        // tells them apart.
        if constexpr (std::is_pointer_v<Key>)
            return ptr_identity_hash(key);
        else
            return static_cast<std::uint32_t>(key);
    }
    static bool equal(Key a, Key b) { return a == b; }
    // Zero has to be the empty marker because new slot arrays are zero-filled. Neither 0 nor 1 can
    // be stored as a real key.
    static Key empty_key() { return make(0); }
    static Key deleted_key() { return make(1); }
    static bool is_empty(Key key) { return key == empty_key(); }
    static bool is_deleted(Key key) { return key == deleted_key(); }

private:
    static Key make(std::uintptr_t value)
    {
        if constexpr (std::is_pointer_v<Key>)
            return reinterpret_cast<Key>(value);
        else
            return static_cast<Key>(value);
    }
};

// Texts compared by content and hashed with string_hash.
struct string_key_traits {
    static std::uint32_t hash(const char* key) { return string_hash(key); }
    // Both pointers must be real texts; the table tests a slot for the two markers before it calls
    // this.
    static bool equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
    static const char* empty_key() { return nullptr; }
    static const char* deleted_key() { return reinterpret_cast<const char*>(1); }
    static bool is_empty(const char* key) { return key == nullptr; }
    static bool is_deleted(const char* key) { return key == deleted_key(); }
};

// Entries live in the slot array and are copied when it is rebuilt, so Key and Value must be
// trivially copyable. A text key is stored as a pointer, so its characters must stay alive and
// unchanged while the entry exists.
template <typename Key, typename Value, typename KeyTraits = default_key_traits<Key>>
class prime_hash_map {
public:
    struct entry {
        Key key;
        Value value;
    };

    // size is a minimum number of slots, rounded up to a prime from the table.
    explicit prime_hash_map(std::size_t size = 13, bool collected = false) : table_(size, collected) {}

    // Null when the key is absent.
    Value* get(Key key)
    {
        // The search ends at the matching entry or at an empty slot, so an empty key means absent.
        // The returned pointer is good only until the slot array is next rebuilt.
        entry& slot = table_.find_with_hash(key, KeyTraits::hash(key));
        return KeyTraits::is_empty(slot.key) ? nullptr : &slot.value;
    }
    // True when the key was already present (its value is replaced).
    bool put(Key key, const Value& value)
    {
        bool existed;
        get_or_insert(key, &existed) = value;
        return existed;
    }
    Value& get_or_insert(Key key, bool* existed = nullptr)
    {
        // This call may rebuild the array even when the key is already present, which ends earlier
        // pointers and references to values. With 13 slots that happens once 10 are in use,
        // deleted ones included, as 13 * 3 <= 10 * 4.
        entry* slot = table_.find_slot_with_hash(key, KeyTraits::hash(key), PRIME_HASH_INSERT);
        // A reserved slot comes back marked empty, even when it reuses a deleted one, so this test
        // tells new from existing.
        bool present = !KeyTraits::is_empty(slot->key);
        if (!present) {
            // The table has already counted the slot, so the key must be written now. The value is
            // reset because deleting an entry changes only its key and leaves the old value
            // behind.
            slot->key = key;
            slot->value = Value{};
        }
        if (existed != nullptr)
            *existed = present;
        return slot->value;
    }
    // The slot stays behind as a deleted marker, so probe sequences that pass through it still
    // reach later entries.
    bool remove(Key key) { return table_.remove_elt_with_hash(key, KeyTraits::hash(key)); }
    std::size_t elements() const { return table_.elements(); }
    std::size_t size() const { return table_.size(); }
    // visit(key, value&) for each entry in slot order.
    template <typename Visitor>
    void for_each(Visitor visit)
    {
        // The wrapper drops the visitor's result, so returning false does not stop the walk. The
        // visitor must not insert, since that can replace the slot array during the walk, nor
        // change the key, which decides the slot.
        table_.for_each([&](entry& e) { visit(e.key, e.value); });
    }

private:
    // Adapts entries to the table: lookups compare against a bare Key, so no entry has to be built
    // for a search.
    struct traits {
        using value_type = entry;
        using compare_type = Key;
        static std::uint32_t hash(const entry& e) { return KeyTraits::hash(e.key); }
        static bool equal(const entry& e, const Key& key) { return KeyTraits::equal(e.key, key); }
        static bool is_empty(const entry& e) { return KeyTraits::is_empty(e.key); }
        static bool is_deleted(const entry& e) { return KeyTraits::is_deleted(e.key); }
        static void mark_empty(entry& e) { e.key = KeyTraits::empty_key(); }
        static void mark_deleted(entry& e) { e.key = KeyTraits::deleted_key(); }
    };
    prime_hash_table<traits> table_;
};

template <typename Key, typename KeyTraits = default_key_traits<Key>>
class prime_hash_set {
public:
    explicit prime_hash_set(std::size_t size = 13, bool collected = false) : table_(size, collected) {}

    // True when the key was already present.
    bool add(Key key)
    {
        Key* slot = table_.find_slot_with_hash(key, KeyTraits::hash(key), PRIME_HASH_INSERT);
        // Must be read before the key is written. The write also happens for a key already
        // present, so a set of texts then holds the newer pointer, whereas the map keeps the first
        // one.
        bool present = !KeyTraits::is_empty(*slot);
        *slot = key;
        return present;
    }
    bool contains(Key key) { return !KeyTraits::is_empty(table_.find_with_hash(key, KeyTraits::hash(key))); }
    bool remove(Key key) { return table_.remove_elt_with_hash(key, KeyTraits::hash(key)); }
    std::size_t elements() const { return table_.elements(); }
    std::size_t size() const { return table_.size(); }
    template <typename Visitor>
    void for_each(Visitor visit)
    {
        // The visitor gets the stored key itself and must not change it, or lookups would probe
        // the wrong slots. As in the map, its result is ignored.
        table_.for_each([&](Key& key) { visit(key); });
    }

private:
    // Here the slot is the key itself, so writing a marker overwrites the whole element.
    struct traits {
        using value_type = Key;
        using compare_type = Key;
        static std::uint32_t hash(const Key& key) { return KeyTraits::hash(key); }
        static bool equal(const Key& a, const Key& b) { return KeyTraits::equal(a, b); }
        static bool is_empty(const Key& key) { return KeyTraits::is_empty(key); }
        static bool is_deleted(const Key& key) { return KeyTraits::is_deleted(key); }
        static void mark_empty(Key& key) { key = KeyTraits::empty_key(); }
        static void mark_deleted(Key& key) { key = KeyTraits::deleted_key(); }
    };
    prime_hash_table<traits> table_;
};
