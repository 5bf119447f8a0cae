/*
 * Puts raw string spellings in a message and in a macro body.
 */
#warning R"(r)"
#define S R"(a)"
S
