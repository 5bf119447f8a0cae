// The client's access to its hooks and to the execution character sets.

#include "directives/directives.h"

#include "diagnostics/charset_conversion.h"

cpp_callback_set* cpp_get_callback_set(cpp_engine* engine) { return &cpp_internals(engine)->callbacks; }

void cpp_set_callback_set(cpp_engine* engine, const cpp_callback_set* hooks)
{
    cpp_internals(engine)->callbacks = *hooks;
}

const char* cpp_narrow_charset_name(cpp_engine* engine)
{
    return engine->narrow_converter ? engine->narrow_converter->to : nullptr;
}

const char* cpp_wide_charset_name(cpp_engine* engine)
{
    return engine->wide_converter ? engine->wide_converter->to : nullptr;
}
