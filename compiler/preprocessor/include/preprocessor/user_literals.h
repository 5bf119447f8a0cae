// String and character literals with a user-defined suffix: the mapping
// between a literal's token kind and its suffixed kind, and the suffix.
#pragma once

#include "preprocessor/pp_token.h"

// STRING ... UTF8STRING to STRING_USERDEF ... UTF8STRING_USERDEF and back;
// any other kind is returned unchanged.
pp_token_kind user_literal_string_kind(pp_token_kind kind);
pp_token_kind user_literal_string_base_kind(pp_token_kind kind);
// CHAR ... UTF8CHAR to CHAR_USERDEF ... UTF8CHAR_USERDEF and back.
pp_token_kind user_literal_char_kind(pp_token_kind kind);
pp_token_kind user_literal_char_base_kind(pp_token_kind kind);

bool is_user_literal_string_kind(pp_token_kind kind);
bool is_user_literal_char_kind(pp_token_kind kind);

// The text after the last occurrence of the literal's opening quote (the
// first '"' or '\'' of the spelling); the end of the text when there is none.
const unsigned char* user_literal_suffix(const pp_token* token);
