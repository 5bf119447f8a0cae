/*
 * Adapts TRE to line_matcher. The compiled regex_t is copied as plain data into peer_matcher,
 * whose destructor frees what it points to, so the factory must not free its local after success.
 */
#include "peer_engine.h"

#include <tre/tre.h>

namespace {

class peer_matcher : public line_matcher {
public:
    explicit peer_matcher(const regex_t& compiled) : compiled_(compiled) {}
    ~peer_matcher() override { tre_regfree(&compiled_); }
    bool matches(const char* line) override { return tre_regexec(&compiled_, line, 0, nullptr, 0) == 0; }

private:
    regex_t compiled_;
};

}  // namespace

std::unique_ptr<line_matcher> make_peer_matcher(const char* pattern)
{
    regex_t compiled;
    if (tre_regcomp(&compiled, pattern, REG_EXTENDED | REG_NOSUB) != 0)
        return nullptr;
    return std::make_unique<peer_matcher>(compiled);
}
