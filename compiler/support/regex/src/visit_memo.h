// The states at failure pushes that a search has already reached. Reaching
// one again, with everything the rest of the match depends on the same, can
// lead to no match the first visit did not lead to, found no later than
// then: the matcher fails there instead of trying it all again. This keeps
// nested loops over the same text, as "((a+)+)+b", linear in the subject.
#ifndef TARVEL_SUPPORT_REGEX_VISIT_MEMO_H
#define TARVEL_SUPPORT_REGEX_VISIT_MEMO_H

#include <cstddef>
#include <cstdint>
#include <vector>

class visit_memo {
public:
    // Reads what a state depends on from the program (`end` bytes): the
    // places of its counts and the groups its back-references read. A
    // program with a loop whose body may match nothing without being a group
    // or a back-reference ends such loops by looking at older failure
    // points, and one that keeps the subject position on backtracking resumes
    // where an earlier visit left it: neither gets a memo.
    void prepare(const unsigned char* program, std::int64_t end, std::uint64_t tracked);

    bool usable() const { return usable_; }
    const std::vector<std::int64_t>& count_places() const { return count_places_; }
    const std::vector<std::uint64_t>& referenced_groups() const { return referenced_; }

    // Adds the state `key` (words_per_key() words); false when it was there.
    bool insert(const std::uint64_t* key);
    std::size_t words_per_key() const { return words_; }

    void set_words_per_key(std::size_t words)
    {
        words_ = words;
        key.assign(words, 0);
    }

    // Room for the key being built.
    std::vector<std::uint64_t> key;

private:
    std::size_t find_slot(const std::uint64_t* key, std::uint64_t hash) const;
    void grow();

    bool usable_ = false;
    std::vector<std::int64_t> count_places_;
    std::vector<std::uint64_t> referenced_;
    std::size_t words_ = 1;
    std::vector<std::uint64_t> keys_;
    // Slots hold an index into keys_ plus one; 0 is an empty slot.
    std::vector<std::uint32_t> slots_;
    std::size_t entries_ = 0;
};

#endif
