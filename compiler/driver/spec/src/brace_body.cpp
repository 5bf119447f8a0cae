// Finding and terminating the bodies of brace groups.
#include "brace_body.h"

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"

struct brace_body_copy {
    std::string text;
    // For each "{" of text the offset of its closing "}", else npos.
    std::vector<std::size_t> closing;
    // The end of the innermost body being interpreted in text: a NUL that
    // no scan passes.
    const char* limit;
    brace_body_copy* outer;

    bool holds(const char* position) const
    {
        std::less_equal<const char*> at_most;
        return at_most(text.data(), position) && at_most(position, text.data() + text.size());
    }
    // The "}" that closes the "{" at position, or null when the text (or
    // the current body) ends before it.
    const char* closing_brace(const char* position) const
    {
        std::size_t offset = closing[static_cast<std::size_t>(position - text.data())];
        if (offset == std::string::npos || text.data() + offset >= limit)
            return nullptr;
        return text.data() + offset;
    }
};

namespace {

brace_body_copy* innermost_copy = nullptr;

[[noreturn]] void invalid_body(const char* body)
{
    fatal_error(UNKNOWN_LOCATION, "braced spec body %qs is invalid", body);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

brace_body::brace_body(const char* position) : start_(position)
{
    host_ = innermost_copy;
    while (host_ != nullptr && !host_->holds(position))
        host_ = host_->outer;

    // Inside a copy nested groups are skipped through their known closing
    // braces; elsewhere they are counted.
    int nesting = 1;
    const char* p = position;
    for (;; ++p) {
        if (*p == '{') {
            if (host_ == nullptr)
                ++nesting;
            else if ((p = host_->closing_brace(p)) == nullptr)
                invalid_body(position);
        } else if (*p == '}') {
            if (--nesting == 0)
                break;
        } else if (*p == ';' && nesting == 1) {
            break;
        } else if (*p == '%' && p[1] == '*' && nesting == 1) {
            uses_match_ = true;
        } else if (*p == '\0') {
            invalid_body(position);
        }
    }
    stop_ = p;
    end_ = p;
    while (end_ > start_ && is_blank(end_[-1]))
        --end_;
}

const char* brace_body::text()
{
    if (host_ != nullptr) {
        if (!terminated_) {
            char* end = const_cast<char*>(end_);
            saved_ = *end;
            *end = '\0';
            saved_limit_ = host_->limit;
            host_->limit = end;
            terminated_ = true;
        }
        return start_;
    }
    if (own_ == nullptr) {
        own_ = new brace_body_copy{std::string(start_, end_), {}, nullptr, innermost_copy};
        const std::string& text = own_->text;
        own_->closing.assign(text.size(), std::string::npos);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '{') {
                open.push_back(i);
            } else if (text[i] == '}' && !open.empty()) {
                own_->closing[open.back()] = i;
                open.pop_back();
            }
        }
        own_->limit = text.data() + text.size();
        innermost_copy = own_;
    }
    return own_->text.c_str();
}

brace_body::~brace_body()
{
    if (terminated_) {
        *const_cast<char*>(end_) = saved_;
        host_->limit = saved_limit_;
    }
    if (own_ != nullptr) {
        innermost_copy = own_->outer;
        delete own_;
    }
}

void release_brace_body_copies()
{
    while (innermost_copy != nullptr) {
        brace_body_copy* outer = innermost_copy->outer;
        delete innermost_copy;
        innermost_copy = outer;
    }
}
