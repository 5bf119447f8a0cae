// Labels of the ranges of an annotated location: the text printed under a
// range's caret when source is quoted.
#pragma once

// A label's text; an owned text was allocated with malloc and is freed by
// the caller.
struct label_text {
    const char* text;
    bool owned;
};

class range_labeler {
public:
    virtual ~range_labeler();
    // The text for the range at range_index of its annotated location; a null
    // text means no label.
    virtual label_text get_text(unsigned range_index) const = 0;
};

// A labeler with one fixed text, whatever the range.
class fixed_text_labeler : public range_labeler {
public:
    explicit fixed_text_labeler(const char* text) : text_(text) {}
    label_text get_text(unsigned) const override { return {text_, false}; }

private:
    const char* text_;
};
