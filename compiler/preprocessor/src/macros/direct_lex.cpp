/*
 * Scans one token into a slot supplied by the caller, by pointing cur_token at it for the scan and
 * then restoring the old position.
 */
#include "macros/macro_expansion.h"

#include "preprocessor/lexer.h"

pp_token* scan_token_into(cpp_engine* engine, pp_token* slot)
{
    pp_token* saved = engine->cur_token;
    engine->cur_token = slot;
    _cpp_scan_token(engine);
    engine->cur_token = saved;
    return slot;
}
