// A backtracking matcher for a small extended syntax, written from the
// engine's rules for the spans it reports rather than from its code: the
// leftmost match, the longest there, and of the paths to that end the first
// in order of preference (the left alternative first, one more repetition
// before leaving one, so that each pass takes what it can); a pass a
// minimum count requires counts even when empty, while an empty pass of an
// optional repetition after a completed one changes nothing and ends the
// repetition. It reads bytes, ".", "[...]" lists without ranges, groups,
// "|", "*", "+", "?" and "{m}", "{m,}", "{m,n}"; no anchors or
// back-references.
#pragma once

#include <string>

// Spans as "(s,e)(s,e)" with "(?,?)" for an unset group, or "NOMATCH".
std::string reference_match(const std::string& pattern, const std::string& subject);
