// The header name of a module import line becomes the header unit's path.

#include "macros/macro_expansion.h"

#include "files/files.h"
#include "preprocessor/directives.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"

#include <cstdlib>
#include <string>

namespace {

// The path of the header unit, or the text as it is when told so.
std::string header_unit_path(cpp_engine* engine, const pp_token* token, std::string text, bool angled, bool look_up)
{
    // With look_up set, a null path from find_header_unit becomes an empty text, which stays empty
    // below because the "./" step skips it.
    if (look_up) {
        const char* path = find_header_unit(engine, text.c_str(), angled, token->location);
        text = path != nullptr ? path : "";
    }
    // The name "foo.h" becomes "./foo.h", while "/inc/foo.h" and "./foo.h" stay as they are.
    if (!text.empty() && text[0] != '/' && text.compare(0, 2, "./") != 0)
        text.insert(0, "./");
    return text;
}

}  // namespace

const pp_token* rewrite_header_unit_name(cpp_engine* engine, const pp_token* token)
{
    engine_state& state = cpp_internals(engine)->state;
    --state.header_name_countdown;
    // The low four bits count tokens and the bits above carry a mode: 0x12 drops to 0x11 and
    // returns, then to 0x10 and acts with remaining 0x10, so the text is kept. A plain 2 ends at 0
    // and is looked up.
    if ((state.header_name_countdown & 0xf) != 0)
        return token;
    state.angle_headers_ok = 0;
    const unsigned remaining = state.header_name_countdown;
    state.header_name_countdown = 0;

    std::string name;
    bool angled = true;
    if (token->kind == CPP_LESS) {
        char* joined = cpp_join_angle_header(engine);
        name = joined;
        std::free(joined);
    } else if (token->kind == CPP_HEADER_NAME || (token->kind == CPP_STRING && token->value.literal.text[0] != 'R')) {
        const auto* text = reinterpret_cast<const char*>(token->value.literal.text);
        // One delimiter goes from each end, so "a.h" in quotes, length 5, gives the three
        // characters after the first.
        name.assign(text + 1, token->value.literal.length - 2);
        angled = token->kind == CPP_HEADER_NAME;
    } else {
        return token;
    }
    const std::string path = header_unit_path(engine, token, name, angled, remaining == 0);

    pp_token* result = cpp_temp_token(engine);
    *result = *token;
    result->kind = CPP_HEADER_NAME;
    result->value.literal.length = static_cast<std::uint32_t>(path.size());
    // path dies on return, so its bytes are copied to the pool.
    result->value.literal.text =
        cpp_copy_to_pool(engine, reinterpret_cast<const unsigned char*>(path.data()), path.size());
    return result;
}
