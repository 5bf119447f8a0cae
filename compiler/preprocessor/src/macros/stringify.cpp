// The "#" operator: an argument's tokens spelled as one string literal.

#include "macros/arg_substitution.h"

#include "builtins/builtins.h"
#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_spelling.h"
#include "preprocessor/token_stream.h"

#include <vector>

namespace {

// Builds a string literal token from an argument's token list. The loop writes the spellings one
// after another into a byte buffer, escaping those of quoted literals, and turns the white space
// between two tokens into at most one space. Padding tokens add no text but steer that choice. The
// finished text is copied to the engine's pool, since the buffer dies on return. An empty list
// gives a pair of quotes.
bool is_quoted_literal(pp_token_kind kind)
{
    switch (kind) {
    case CPP_CHAR:
    case CPP_WCHAR:
    case CPP_CHAR16:
    case CPP_CHAR32:
    case CPP_UTF8CHAR:
    case CPP_STRING:
    case CPP_WSTRING:
    case CPP_STRING16:
    case CPP_STRING32:
    case CPP_UTF8STRING:
    case CPP_CHAR_USERDEF:
    case CPP_WCHAR_USERDEF:
    case CPP_CHAR16_USERDEF:
    case CPP_CHAR32_USERDEF:
    case CPP_UTF8CHAR_USERDEF:
    case CPP_STRING_USERDEF:
    case CPP_WSTRING_USERDEF:
    case CPP_STRING16_USERDEF:
    case CPP_STRING32_USERDEF:
    case CPP_UTF8STRING_USERDEF:
        return true;
    default:
        return false;
    }
}

}  // namespace

const pp_token* stringify_argument(cpp_engine* engine, const pp_token* const* tokens, unsigned count)
{
    std::vector<unsigned char> text{'"'};
    std::vector<unsigned char> spelling;
    const pp_token* white_source = nullptr;
    unsigned trailing_backslashes = 0;
    for (unsigned i = 0; i < count; ++i) {
        const pp_token* token = tokens[i];
        if (token->kind == CPP_PADDING) {
            // A null white_source means the next real token's own TF_PREV_WHITE flag decides. A
            // source that already carries white space is kept, so later paddings cannot cancel it.
            if (white_source == nullptr || (!(white_source->flags & TF_PREV_WHITE) && token->value.source == nullptr))
                white_source = token->value.source;
            continue;
        }
        const bool escape = is_quoted_literal(token->kind);
        const std::size_t length = cpp_token_length(token);
        spelling.resize(length + 1);
        const auto spelled =
            static_cast<std::size_t>(cpp_write_token_spelling(engine, token, spelling.data(), true) - spelling.data());

        // A size of 1 means just the opening quote is there, so white space before the first
        // spelling is dropped.
        if (text.size() > 1) {
            if (white_source == nullptr)
                white_source = token;
            if (white_source->flags & TF_PREV_WHITE)
                text.push_back(' ');
        }
        white_source = nullptr;

        if (escape) {
            const std::size_t start = text.size();
            // Makes room for four bytes per spelled byte plus three, so a 3-byte spelling gets 15,
            // then cuts the buffer back to the returned end.
            text.resize(start + 4 * spelled + 3);
            unsigned char* end = quote_string_chars(text.data() + start, spelling.data(), spelled);
            text.resize(static_cast<std::size_t>(end - text.data()));
        } else {
            text.insert(text.end(), spelling.begin(), spelling.begin() + static_cast<std::ptrdiff_t>(spelled));
        }
        // Paddings skip this through the continue above, so they do not end a run.
        if (token->kind == CPP_OTHER && spelled == 1 && spelling[0] == '\\')
            ++trailing_backslashes;
        else
            trailing_backslashes = 0;
    }
    // An argument of one lone backslash would escape the closing quote; it is removed and the
    // result is an empty literal.
    if (trailing_backslashes % 2 == 1) {
        cpp_report(engine, CPP_LEVEL_WARNING, "invalid string literal, ignoring final '\\'");
        text.pop_back();
    }
    text.push_back('"');

    pp_token* result = cpp_temp_token(engine);
    result->kind = CPP_STRING;
    result->flags = 0;
    result->value.literal.length = static_cast<std::uint32_t>(text.size());
    result->value.literal.text = cpp_copy_to_pool(engine, text.data(), text.size());
    return result;
}
