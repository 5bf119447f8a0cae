/*
 * Owns the labels that add hands out: the destructor deletes them, so a returned pointer must not
 * be used after the set is gone.
 */
#include "unicode/range_labels.h"

#if __has_include("diagnostics/range_labeler.h")
#include "diagnostics/range_labeler.h"

range_label_set::~range_label_set()
{
    for (range_labeler* label : labels_)
        delete label;
}

const range_labeler* range_label_set::add(const char* text)
{
    labels_.push_back(new fixed_text_labeler(text));
    return labels_.back();
}

#else

range_label_set::~range_label_set() = default;

const range_labeler* range_label_set::add(const char*) { return nullptr; }

#endif
