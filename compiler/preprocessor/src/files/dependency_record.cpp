// The engine's dependency record.

#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"

deps_state* cpp_get_dependency_record(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    // Created on first use, and only if a dependency style is set; otherwise the result can be
    // null.
    if (!internals->deps && engine->options.deps_style)
        internals->deps = deps_new();
    return internals->deps;
}
