// Restricted Damerau-Levenshtein distance with case-insensitive substitutions
// at half cost.
#include "options/spelling_distance.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <vector>

#include "option_checks.h"

namespace {

// The cast matters because tolower is undefined for negative char values other than EOF.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Costs are doubled so that a change of case can count as half an edit: an insertion, deletion,
// substitution or swap of neighbours costs 2, a case change 1. "Wall" against "wall" gives 1, and
// "ab" against "ba" gives 2.
std::uint32_t weighted_edit_distance(const char* s, std::size_t s_length, const char* t, std::size_t t_length)
{
    if (s_length == 0)
        return static_cast<std::uint32_t>(2 * t_length);
    if (t_length == 0)
        return static_cast<std::uint32_t>(2 * s_length);
    // Three rows are enough, since a cell looks back at most two rows; memory grows with s_length
    // only.
    std::vector<std::uint32_t> two_ago(s_length + 1), previous(s_length + 1), current(s_length + 1);
    for (std::size_t j = 0; j <= s_length; ++j)
        previous[j] = static_cast<std::uint32_t>(j * 2);
    for (std::size_t i = 0; i < t_length; ++i) {
        current[0] = static_cast<std::uint32_t>((i + 1) * 2);
        for (std::size_t j = 0; j < s_length; ++j) {
            std::uint32_t cost = s[j] == t[i] ? 0 : lower(s[j]) == lower(t[i]) ? 1 : 2;
            std::uint32_t best = current[j] + 2;
            best = std::min(best, previous[j + 1] + 2);
            best = std::min(best, previous[j] + cost);
            // A swap of neighbours must match exactly, including case, and continues from the cell
            // before both characters, which lies two rows back.
            if (i > 0 && j > 0 && s[j] == t[i - 1] && s[j - 1] == t[i])
                best = std::min(best, two_ago[j - 1] + 2);
            current[j + 1] = best;
        }
        // After both swaps previous holds the row just finished, which is why the result is read
        // from it. The stale row left in current is overwritten in the next round.
        two_ago.swap(previous);
        previous.swap(current);
    }
    return previous[s_length];
}

std::uint32_t weighted_edit_distance_strings(const char* s, const char* t)
{
    return weighted_edit_distance(s, std::strlen(s), t, std::strlen(t));
}

// The limit uses the same doubled units as the distance. Lengths 5 and 5 allow 2, 9 and 8 allow 6,
// and 9 and 4 allow (18 + 4) / 3 = 7.
std::uint32_t get_edit_distance_cutoff(std::size_t goal_length, std::size_t candidate_length)
{
    std::size_t longest = std::max(goal_length, candidate_length);
    std::size_t shortest = std::min(goal_length, candidate_length);
    if (longest <= 1)
        return 0;
    if (longest - shortest <= 1)
        return static_cast<std::uint32_t>(2 * std::max<std::size_t>(longest / 3, 1));
    return static_cast<std::uint32_t>((2 * longest + 4) / 3);
}

// Returns one of the candidate pointers, not a copy, or null if nothing is close enough.
const char* find_closest_string(const char* target, const heap_vector<const char*>* candidates)
{
    OPTION_CHECK(target != nullptr && candidates != nullptr, "find_closest_string");
    std::size_t target_length = std::strlen(target);
    bool target_takes_argument = target_length > 0 && target[target_length - 1] == '=';
    const char* best = nullptr;
    std::uint32_t best_distance = std::numeric_limits<std::uint32_t>::max();
    for (std::uint32_t i = 0; i < candidates->length(); ++i) {
        const char* candidate = (*candidates)[i];
        OPTION_CHECK(candidate != nullptr, "find_closest_string");
        std::size_t length = std::strlen(candidate);
        std::size_t d0 = length > target_length ? length - target_length : target_length - length;
        // The distance is never smaller than the length difference, so these candidates can be
        // skipped without computing it.
        if (d0 >= best_distance || d0 > get_edit_distance_cutoff(target_length, length))
            continue;
        std::uint32_t d = weighted_edit_distance(target, target_length, candidate, length);
        bool candidate_takes_argument = length > 0 && candidate[length - 1] == '=';
        // On a tie the earlier candidate stays, unless the new one ends in '=' and the target does
        // not.
        if (d < best_distance || (d == best_distance && candidate_takes_argument && !target_takes_argument)) {
            best = candidate;
            best_distance = d;
        }
    }
    // An exact match gives no hint, since it would only repeat the text. The cutoff is tested
    // again because the loop compared it with the length difference, not with the real distance.
    if (best == nullptr || best_distance == 0 ||
        best_distance > get_edit_distance_cutoff(target_length, std::strlen(best)))
        return nullptr;
    return best;
}
