// Writing the dependency rules for make: the main rule, phony rules for the
// headers, and the rules of C++ modules.

#include "deps_internal.h"
#include "preprocessor/engine.h"

#include <cstring>

namespace {

// Appended to module names in targets and prerequisites, so that a rule for a module named foo is
// written for "foo.c++m".
constexpr const char kModuleTail[] = ".c++m";
// Smaller wrap columns are raised to this value; 0 is left alone and turns wrapping off.
constexpr unsigned kNarrowestWrap = 34;

// Carries the output column from one write to the next, because write_wrapped_name decides from it
// whether to put a blank or a line break before a name. Anything written to the stream without
// updating column shifts later wrapping.
struct rule_writer {
    const deps_state* deps;
    std::FILE* stream;
    unsigned wrap;
    unsigned column;

    void name(const char* text, bool quote = true, const char* tail = nullptr)
    {
        column = write_wrapped_name(text, stream, column, wrap, quote, tail);
    }

    // Never wraps and adds no blank, so punctuation such as ":" stays attached to the name before
    // it.
    void text(const char* literal)
    {
        std::fputs(literal, stream);
        column += unsigned(std::strlen(literal));
    }

    void end_line()
    {
        std::fputc('\n', stream);
        column = 0;
    }

    // The targets, quoted from quoted_from on, then the interface file.
    void targets(bool with_cmi)
    {
        for (std::uint32_t i = 0; i < deps->targets.count; ++i)
            name(deps->targets.elements[i], i >= deps->quoted_from);
        if (with_cmi && deps->cmi_name)
            name(deps->cmi_name);
    }

    void names(const deps_array<char*>& list, const char* tail = nullptr)
    {
        for (std::uint32_t i = 0; i < list.count; ++i)
            name(list.elements[i], true, tail);
    }
};

// Writes "main.o: main.c a.h" and then, when phony targets are wanted, an empty rule "a.h:". With
// that rule make does not stop when a header has been deleted.
void write_main_rule(rule_writer& out, bool modules, bool phony_targets)
{
    const deps_state* deps = out.deps;
    out.targets(modules);
    out.text(":");
    out.names(deps->deps);
    out.end_line();
    if (!phony_targets)
        return;
    // The first dependency is the main file itself.
    for (std::uint32_t i = 1; i < deps->deps.count; ++i)
        std::fprintf(out.stream, "%s:\n", quote_for_make(deps->deps.elements[i], nullptr));
}

// For module foo with interface file foo.gcm and target foo.o, the middle block writes "foo.c++m:
// foo.gcm", ".PHONY: foo.c++m" and "foo.gcm:| foo.o". Imports add a rule making the targets depend
// on the imported modules, and a CXX_IMPORTS line at the end.
void write_module_rules(rule_writer& out)
{
    const deps_state* deps = out.deps;
    if (deps->imports.count) {
        out.targets(true);
        out.text(":");
        out.names(deps->imports, kModuleTail);
        out.end_line();
    }
    if (deps->module_name && deps->cmi_name) {
        out.name(deps->module_name, true, kModuleTail);
        out.text(":");
        out.name(deps->cmi_name);
        out.end_line();
        out.text(".PHONY:");
        out.name(deps->module_name, true, kModuleTail);
        out.end_line();
        // The part after "|" is an order-only prerequisite: make builds the target first, but a
        // newer target does not by itself make the interface file out of date.
        if (!deps->is_header_unit && deps->targets.count) {
            out.name(deps->cmi_name);
            std::fputs(":|", out.stream);
            ++out.column;
            out.name(deps->targets.elements[0]);
            out.end_line();
        }
    }
    if (deps->imports.count) {
        out.text("CXX_IMPORTS +=");
        out.names(deps->imports, kModuleTail);
        out.end_line();
    }
}

}  // namespace

void deps_emit(cpp_engine* engine, std::FILE* stream, unsigned wrap_column)
{
    const cpp_option_set& options = engine->options;
    if (wrap_column > 0 && wrap_column < kNarrowestWrap)
        wrap_column = kNarrowestWrap;
    rule_writer out{cpp_internals(engine)->deps, stream, wrap_column, 0};
    if (!out.deps)
        return;
    // Without dependencies the main rule is left out, though module rules can still follow.
    if (out.deps->deps.count)
        write_main_rule(out, options.deps_modules, options.deps_phony_targets);
    if (options.deps_modules)
        write_module_rules(out);
}
