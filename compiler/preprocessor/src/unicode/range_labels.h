// Fixed-text labels for the ranges of one report; they live as long as the
// set. Where the diagnostics offer no range labels, add gives null and the
// ranges go unlabelled.
#pragma once

#include <vector>

class range_labeler;

class range_label_set {
public:
    range_label_set() = default;
    ~range_label_set();
    range_label_set(const range_label_set&) = delete;
    range_label_set& operator=(const range_label_set&) = delete;

    const range_labeler* add(const char* text);

private:
    std::vector<range_labeler*> labels_;
};
