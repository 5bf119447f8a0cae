// Reading, rendering and comparing traditional macro bodies.

#include "traditional/trad_body.h"

#include "preprocessor/traditional.h"

#include <cstring>
#include <string>

// The fields are packed, with the length at byte 0, the index at 4 and the text at 6, so they are
// copied out one by one instead of through the struct's layout. The text is not copied: the block
// is valid only as long as the body.
trad_block read_trad_block(const unsigned char* at)
{
    trad_block block{};
    std::memcpy(&block.length, at, sizeof block.length);
    std::memcpy(&block.arg_index, at + sizeof block.length, sizeof block.arg_index);
    block.text = at + TRAD_BLOCK_HEADER;
    return block;
}

void write_trad_block_header(unsigned char* at, std::uint32_t length, std::uint16_t arg_index)
{
    std::memcpy(at, &length, sizeof length);
    std::memcpy(at + sizeof length, &arg_index, sizeof arg_index);
}

namespace {

// Indexes count from 1, so callers must rule out 0, the mark of the last block.
std::size_t param_name_length(const macro_def* macro, unsigned arg_index)
{
    return macro->params[arg_index - 1]->entry.length;
}

// Decides how body.text is laid out: blocks with parameters, plain characters without. count is
// the size in bytes either way, headers and padding included for blocks.
bool has_param_blocks(const macro_def* macro) { return macro->param_count != 0; }

// Runs of white space outside quotes become one blank; the quote state
// carries over from one piece of a body to the next, a run of white space
// does not (a parameter lies between the pieces).
class canonical_text {
public:
    // Outside quotes a run shrinks to one blank, inside it stays: a, three blanks, then "b  c"
    // gives a, one blank, then "b  c" unchanged.
    void add(const unsigned char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char c = text[i];
            if (quote_ == 0 && is_space(c)) {
                if (!in_space_)
                    text_ += ' ';
                in_space_ = true;
                continue;
            }
            in_space_ = false;
            if (c == '"' || c == '\'') {
                if (quote_ == 0)
                    quote_ = c;
                else if (quote_ == c)
                    quote_ = 0;
            }
            text_ += static_cast<char>(c);
        }
    }
    // The canonical text so far; the next piece starts afresh.
    std::string take()
    {
        std::string piece = std::move(text_);
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        text_.clear();
        in_space_ = false;
        return piece;
    }

private:
    static bool is_space(unsigned char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
    }
    std::string text_;
    unsigned char quote_ = 0;
    bool in_space_ = false;
};

}  // namespace

// Must count exactly what trad_copy_replacement writes. For "a x b" with parameter x, the blocks
// "a " and " b" and the name give 2 + 1 + 2 = 5.
std::size_t trad_replacement_length(const macro_def* macro)
{
    if (!has_param_blocks(macro))
        return macro->count;
    std::size_t length = 0;
    for_each_trad_block(macro, [&](const trad_block& block) {
        length += block.length;
        if (block.arg_index != 0)
            length += param_name_length(macro, block.arg_index);
    });
    return length;
}

// Writes no terminator and returns the position behind the last byte. The destination needs
// trad_replacement_length bytes.
unsigned char* trad_copy_replacement(const macro_def* macro, unsigned char* destination)
{
    if (!has_param_blocks(macro)) {
        std::memcpy(destination, macro->body.text, macro->count);
        return destination + macro->count;
    }
    for_each_trad_block(macro, [&](const trad_block& block) {
        std::memcpy(destination, block.text, block.length);
        destination += block.length;
        if (block.arg_index != 0) {
            const ident_node* param = macro->params[block.arg_index - 1];
            std::memcpy(destination, param->entry.text, param->entry.length);
            destination += param->entry.length;
        }
    });
    return destination;
}

bool trad_expansions_differ(const macro_def* a, const macro_def* b)
{
    // The two layouts cannot be compared with each other, and a macro with parameters differs from
    // one without.
    if (has_param_blocks(a) != has_param_blocks(b))
        return true;
    canonical_text text_a;
    canonical_text text_b;
    if (!has_param_blocks(a)) {
        text_a.add(a->body.text, a->count);
        text_b.add(b->body.text, b->count);
        return text_a.take() != text_b.take();
    }
    const unsigned char* at_a = a->body.text;
    const unsigned char* at_b = b->body.text;
    const unsigned char* end_a = at_a + a->count;
    const unsigned char* end_b = at_b + b->count;
    while (at_a < end_a && at_b < end_b) {
        const trad_block block_a = read_trad_block(at_a);
        const trad_block block_b = read_trad_block(at_b);
        text_a.add(block_a.text, block_a.length);
        text_b.add(block_b.text, block_b.length);
        // Parameters are compared by index, so their spelling plays no part here. Taking both
        // texts at each block keeps text from matching across a parameter.
        if (block_a.arg_index != block_b.arg_index || text_a.take() != text_b.take())
            return true;
        // Both blocks are the last ones and everything before them matched.
        if (block_a.arg_index == 0)
            return false;
        // Steps over the padding too: 3 bytes of text take 6 + 3 = 9, rounded up to 16.
        at_a += trad_block_size(block_a.length);
        at_b += trad_block_size(block_b.length);
    }
    return true;
}
