/*
 * Decides whether a comment announces an intended fall through in a switch. The option level picks
 * the strictness: any comment, the words anywhere in it, or a marker that must fill the whole
 * comment. For the strict levels a cursor moves through the text as each part matches, and the
 * final test demands that it has reached the comment's end. A failed match may leave the cursor
 * anywhere, so callers give up at once.
 */
#include "lexer/lexer_internal.h"

#include <cstring>
#include <strings.h>

namespace {

// A view of the comment's text from a cursor to the comment's end.
struct comment_text {
    const unsigned char* p;
    const unsigned char* end;

    // The scan may step one character past the end.
    std::size_t left() const { return p < end ? static_cast<std::size_t>(end - p) : 0; }
    bool has(std::size_t count) const { return p <= end && left() >= count; }
    // Checks the bounds before comparing, so a word that would run past the end simply does not
    // match.
    bool at(std::size_t offset, const char* word) const
    {
        const std::size_t length = std::strlen(word);
        return has(offset + length) && std::memcmp(p + offset, word, length) == 0;
    }
    void skip_any_of(const char* set)
    {
        // The test for a zero byte is needed because strchr also finds the terminating NUL of the
        // set.
        while (p < end && *p && std::strchr(set, *p))
            ++p;
    }
};

bool contains_fall_through_words(comment_text text)
{
    // Eight is the length of "fallthru", the shortest text that can match.
    while (text.left() >= 8) {
        if (strncasecmp(reinterpret_cast<const char*>(text.p), "fall", 4) == 0) {
            text.p += 4;
            if (*text.p == 's' || *text.p == 'S')
                ++text.p;
            text.skip_any_of(" \t-");
            if (text.has(3) && strncasecmp(reinterpret_cast<const char*>(text.p), "thr", 3) == 0) {
                const char* rest = reinterpret_cast<const char*>(text.p + 3);
                // "thru" needs four characters left and "through" seven, so each spelling has its
                // own bound.
                if ((text.has(4) && (*rest == 'u' || *rest == 'U')) ||
                    (text.has(7) && strncasecmp(rest, "ough", 4) == 0))
                    return true;
            }
        }
        ++text.p;
    }
    return false;
}

// "[ \t]*FALLTHR(U|OUGH)[ \t]*"
bool match_upper_marker(comment_text& text)
{
    text.skip_any_of(" \t");
    if (!text.at(0, "FALLTHR"))
        return false;
    text.p += 7;
    if (text.at(0, "U"))
        text.p += 1;
    else if (text.at(0, "OUGH"))
        text.p += 4;
    else
        return false;
    text.skip_any_of(" \t");
    return true;
}

// The optional "else" or "intentional(ly)" before "fall"; false when the
// words cannot start a marker. *upper is set by an upper-case word.
bool match_marker_prefix(comment_text& text, bool* upper)
{
    const unsigned char first = *text.p;
    if (first == 'E' || first == 'e') {
        // Thirteen is the length of "else fallthru"; less text cannot hold a marker. The 20 below
        // is likewise the length of "intentional fallthru".
        if (!text.has(13))
            return false;
        if (first == 'E' && text.at(1, "LSE"))
            *upper = true;
        else if (!text.at(1, "lse"))
            return false;
        text.p += 4;
        if (*text.p == ',')
            ++text.p;
        if (*text.p != ' ')
            return false;
        ++text.p;
        // The case must not clash: "ELSE fall" and "else Fall" are refused, while "Else fall" and
        // "Else Fall" pass.
        if ((*upper && *text.p == 'f') || (first == 'e' && *text.p == 'F'))
            return false;
    } else if (first == 'I' || first == 'i') {
        if (!text.has(20))
            return false;
        if (first == 'I' && text.at(1, "NTENTIONAL"))
            *upper = true;
        else if (!text.at(1, "ntentional"))
            return false;
        text.p += 11;
        if (*text.p == ' ') {
            ++text.p;
            if (*upper && *text.p == 'f')
                return false;
        } else if (*upper) {
            // The 'F' is only looked at; the cursor moves by three and stops on it for the caller
            // to check.
            if (!text.at(0, "LY F"))
                return false;
            text.p += 3;
        } else {
            if (!text.at(0, "ly "))
                return false;
            text.p += 3;
        }
        if (first == 'i' && *text.p == 'F')
            return false;
    }
    return true;
}

// "[ \t.!]*(else,? |intentional(ly)? )?fall(s | |-)?thr(ough|u)[ \t.!]*(-.*)?"
// in lower case, capitalised or upper case.
bool match_phrase_marker(comment_text& text, bool block)
{
    text.skip_any_of(" \t.!");
    bool upper = false;
    if (!match_marker_prefix(text, &upper))
        return false;
    const unsigned char f = *text.p;
    if (f != 'F' && f != 'f')
        return false;
    if (!text.has(8))
        return false;
    // An upper-case "FALL" makes the rest upper case too, even after "Else". A prefix in upper
    // case rules out "Fall".
    if (f == 'F' && text.at(1, "ALL"))
        upper = true;
    else if (upper || !text.at(1, "all"))
        return false;
    text.p += 4;
    if (*text.p == (upper ? 'S' : 's') && text.p[1] == ' ')
        text.p += 2;
    else if (*text.p == ' ' || *text.p == '-')
        ++text.p;
    else if (*text.p != (upper ? 'T' : 't'))
        return false;
    // After "Fall" either case of 't' will do, after "fall" only 't' and after "FALL" only 'T'. So
    // "Fall Through" passes, but "fall Through" and "FALL through" do not.
    if ((f == 'f' || *text.p != 'T') && (upper || *text.p != 't'))
        return false;
    if (text.at(1, upper ? "HRU" : "hru"))
        text.p += 4;
    else if (text.at(1, upper ? "HROUGH" : "hrough"))
        text.p += 7;
    else
        return false;
    text.skip_any_of(" \t.!");
    if (text.p < text.end && *text.p == '-') {
        ++text.p;
        if (block) {
            for (;;) {
                while (text.p < text.end && *text.p && *text.p != '*' && *text.p != '\n' && *text.p != '\r')
                    ++text.p;
                if (text.p >= text.end || *text.p != '*' || text.p[1] == '/')
                    break;
                ++text.p;
            }
        } else {
            while (text.p < text.end && *text.p && *text.p != '\n' && *text.p != '\r')
                ++text.p;
        }
    }
    return true;
}

// The '-', '@' and "lint" forms are accepted at levels 3 and 4 alike. Otherwise level 4 takes only
// the upper-case marker and level 3 the looser phrase.
bool match_whole_marker(comment_text& text, unsigned level, bool block)
{
    const unsigned char first = text.p < text.end ? *text.p : 0;
    if (first == '-' || first == '@') {
        if (!text.at(1, "fallthrough"))
            return false;
        text.p += 12;
        if (first == '@') {
            if (!text.at(0, "@"))
                return false;
            ++text.p;
        }
        return true;
    }
    if (first == 'l') {
        if (!text.at(1, "int -fallthrough"))
            return false;
        text.p += 17;
        text.skip_any_of(" \t");
        return true;
    }
    if (level == 4)
        return match_upper_marker(text);
    return match_phrase_marker(text, block);
}

}  // namespace

// comment_start is the character after the first slash. The cursor must still be where skipping
// the comment left it, since it serves as the end of the text.
bool fallthrough_comment_p(cpp_engine* engine, const unsigned char* comment_start)
{
    const unsigned level = engine->options.fallthrough_level;
    // Levels 0 and 5 upwards recognise no comment at all.
    if (level == 0 || level >= 5)
        return false;
    if (level == 1)
        return true;
    const bool block = *comment_start == '*';
    comment_text text{comment_start + 1, current_buffer(engine)->cur};
    if (level == 2)
        return contains_fall_through_words(text);
    if (!match_whole_marker(text, level, block))
        return false;
    if (block)
        return text.at(0, "*/");
    return text.p == text.end && *text.p == '\n';
}
