// Calling a spec function: its arguments expanded in a context of their own.
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/spec_functions.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

// Carries out one function call found in a spec: it parses the name and the bracketed arguments,
// expands the arguments, calls the function and interprets the text that comes back. The arguments
// are expanded by the same interpreter that is in the middle of the outer spec. The state in
// spec_state and any half-built argument are therefore set aside before that expansion and put
// back before the result is interpreted. Errors in parsing or in the arguments end the run, while
// a failure in the returned text is passed to the caller as null.
bool is_function_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Holds what the nested expansion may overwrite. partial_argument is an owned copy, or null when
// no argument was under way.
struct saved_context {
    heap_vector<const char*> child_args;
    heap_vector<const char*> response_args;
    bool arg_pending;
    int delete_mode;
    bool arg_is_output;
    bool arg_is_library;
    bool arg_is_linker_script;
    bool input_from_pipe;
    const char* suffix_substitution;
    char* partial_argument;
};

saved_context save_context()
{
    saved_context saved{spec_state.child_args,           spec_state.response_args,
                        spec_state.arg_pending,          spec_state.delete_mode,
                        spec_state.arg_is_output,        spec_state.arg_is_library,
                        spec_state.arg_is_linker_script, spec_state.input_from_pipe,
                        spec_state.suffix_substitution,  nullptr};
    obstack* stack = &run_state.driver_obstack;
    std::size_t length = obstack_object_length(stack);
    // Text already gathered for the outer argument is moved off the obstack, so the first nested
    // argument does not start with it. The copy is bounded by length because the growing object
    // need not be terminated.
    if (length != 0) {
        saved.partial_argument = strndup_or_exit(obstack_object_base(stack), length);
        obstack_release(stack, obstack_object_base(stack));
    }
    // Fresh lists, so that the function sees only its own arguments.
    spec_state.child_args = heap_vector<const char*>{};
    spec_state.response_args = heap_vector<const char*>{};
    spec_state.child_args.reserve(10);
    spec_state.response_args.reserve(10);
    return saved;
}

void restore_context(saved_context& saved)
{
    // The lists filled for the function are released before the outer ones take their place.
    spec_state.child_args.release();
    spec_state.response_args.release();
    spec_state.child_args = saved.child_args;
    spec_state.response_args = saved.response_args;
    spec_state.arg_pending = saved.arg_pending;
    spec_state.delete_mode = saved.delete_mode;
    spec_state.arg_is_output = saved.arg_is_output;
    spec_state.arg_is_library = saved.arg_is_library;
    spec_state.arg_is_linker_script = saved.arg_is_linker_script;
    spec_state.input_from_pipe = saved.input_from_pipe;
    spec_state.suffix_substitution = saved.suffix_substitution;
    if (saved.partial_argument != nullptr) {
        // Puts the outer text back as the growing object. With "-L" already gathered, the
        // function's text then continues that same argument.
        obstack_append(&run_state.driver_obstack, saved.partial_argument, std::strlen(saved.partial_argument));
        std::free(saved.partial_argument);
    }
}

}  // namespace

// position points at the first character of the name. Returns the place after the closing bracket,
// or null if interpreting the function's text failed.
const char* run_spec_function_call(const char* position, bool* returned_text, const char* matched)
{
    ++spec_state.spec_function_depth;
    const char* p = position;
    while (*p != '(') {
        if (*p == '\0')
            fatal_error(UNKNOWN_LOCATION, "no arguments for spec function");
        if (!is_function_name_char(*p))
            fatal_error(UNKNOWN_LOCATION, "malformed spec function name");
        ++p;
    }
    std::size_t name_length = static_cast<std::size_t>(p - position);
    const char* arguments_start = ++p;
    // Starts at 1 for the bracket just passed. In "f(a(b)c)d" the depth rises to 2 at the inner
    // bracket, and the scan ends at the last one, leaving "a(b)c" as arguments and "d" to continue
    // with.
    int depth = 1;
    for (;; ++p) {
        if (*p == '\0')
            fatal_error(UNKNOWN_LOCATION, "malformed spec function arguments");
        if (*p == '(')
            ++depth;
        else if (*p == ')' && --depth == 0)
            break;
    }
    char* name = strndup_or_exit(position, name_length);
    const spec_function_entry* entry = find_spec_function(name, name_length);
    if (entry == nullptr)
        fatal_error(UNKNOWN_LOCATION, "unknown spec function %qs", name);
    char* arguments = strndup_or_exit(arguments_start, static_cast<std::size_t>(p - arguments_start));
    // Calls can nest, so the outer name is kept to be restored at the end.
    const char* outer_name = spec_state.spec_function_name;
    spec_state.spec_function_name = name;

    saved_context saved = save_context();
    if (expand_spec(arguments, matched) < 0)
        fatal_error(UNKNOWN_LOCATION, "error in arguments to spec function %qs", name);
    const char* text = entry->function(static_cast<int>(spec_state.child_args.length()), spec_state.child_args.data());
    // Must come before do_spec_1, so that the returned text is added to the outer argument and
    // lists and not to the nested ones.
    restore_context(saved);
    std::free(arguments);

    const char* after = p + 1;
    if (text != nullptr && do_spec_1(text, false, nullptr) < 0)
        after = nullptr;
    // Freed only after do_spec_1 has read it. Other functions may return a literal or one of their
    // own arguments, which must not be freed.
    if (entry->returns_new_text)
        std::free(const_cast<char*>(text));
    // spec_function_name points into name, so it is reset before name is freed.
    spec_state.spec_function_name = outer_name;
    std::free(name);
    // Reports whether the function gave any text, which callers can use as a yes or no. It is set
    // even when interpreting that text failed.
    if (returned_text != nullptr)
        *returned_text = text != nullptr;
    --spec_state.spec_function_depth;
    return after;
}
