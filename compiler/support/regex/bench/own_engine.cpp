/*
 * Adapts the library's own engine to line_matcher. The factory compiles into a local record, then
 * own_matcher copies its buffer pointers; the local is never freed, so the matcher's destructor is
 * what releases the buffers.
 */
#include "peer_engine.h"

#include "support/regex.h"

namespace {

class own_matcher : public line_matcher {
public:
    explicit own_matcher(const regex_pattern& compiled) : compiled_(compiled) {}
    ~own_matcher() override { regex_pattern_free(&compiled_); }
    bool matches(const char* line) override { return regex_pattern_match(&compiled_, line, 0, nullptr, 0) == REG_OK; }

private:
    regex_pattern compiled_;
};

}  // namespace

std::unique_ptr<line_matcher> make_own_matcher(const char* pattern)
{
    regex_pattern compiled{};
    if (regex_pattern_compile(&compiled, pattern, REG_EXTENDED | REG_NOSUB) != REG_OK)
        return nullptr;
    return std::make_unique<own_matcher>(compiled);
}
