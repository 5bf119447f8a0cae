/*
 * Compiles a pattern, runs it once over a subject and folds the outcome into one string, so that a
 * test checks an error, a failed match or all spans with one comparison.
 */
#include "pattern_test_support.h"

#include <vector>

std::string spans_text(const match_span* spans, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        auto show = [](std::int64_t v) { return v < 0 ? std::string("?") : std::to_string(v); };
        out += "(" + show(spans[i].start) + "," + show(spans[i].end) + ")";
    }
    return out;
}

std::string match_text(const std::string& pattern, int cflags, const std::string& subject, int eflags,
                       std::size_t spans_wanted)
{
    pattern_buffer buffer{};
    int err = pattern_compile(&buffer, pattern.c_str(), cflags);
    if (err)
        return "E" + std::to_string(err);
    // Slot 0 is the whole match, hence one slot more than the groups.
    std::size_t count = spans_wanted ? spans_wanted : buffer.re_nsub + 1;
    // The filler is negative, so a slot the engine leaves alone prints as "?".
    std::vector<match_span> spans(count, match_span{-7, -7});
    int result = pattern_exec(&buffer, subject.c_str(), count, spans.data(), eflags);
    pattern_free(&buffer);
    if (result == REG_NOMATCH)
        return "NOMATCH";
    // Any other failure of the match reads "R<code>", apart from the "E" of a compile error.
    if (result != 0)
        return "R" + std::to_string(result);
    return spans_text(spans.data(), count);
}
