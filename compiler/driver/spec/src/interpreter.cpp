// The character loop of the spec language.
#include "spec/interpreter.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "diagnostics/localization.h"
#include "containers/prime_hash_map.h"
#include "driver/builtin_data.h"
#include "driver/compiler_table.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/spec_nesting.h"
#include "driver/switch_table.h"
#include "spec/brace_groups.h"
#include "brace_body.h"
#include "spec/child_arguments.h"
#include "spec/execute.h"
#include "spec/exported_variables.h"
#include "spec/file_name_directives.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"
#include "spec/spec_functions.h"
#include "driver_settings.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

spec_interp_state spec_state;

namespace {

// The texts of "%." directives, kept for the run: suffix_substitution points
// at one of them, also in the contexts saved around spec functions.
std::vector<std::unique_ptr<char[]>> suffix_texts;

// The texts of the named specs being interpreted: one met again inside its
// own interpretation would expand without end.
std::unique_ptr<prime_hash_set<const char*>> running_texts;

prime_hash_set<const char*>& texts_being_run()
{
    if (running_texts == nullptr)
        running_texts = std::make_unique<prime_hash_set<const char*>>();
    return *running_texts;
}

}  // namespace

void init_spec_interpreter()
{
    if (spec_state.child_args.allocated() < 10)
        spec_state.child_args.reserve(10);
    if (spec_state.response_args.allocated() < 10)
        spec_state.response_args.reserve(10);
    run_state.driver_obstack.make_ready();
}

void reset_spec_interpreter()
{
    spec_state.child_args.truncate(0);
    spec_state.response_args.truncate(0);
    for (temp_name_entry* entry = spec_state.temp_names; entry != nullptr;) {
        temp_name_entry* next = entry->next;
        std::free(entry->suffix);
        std::free(entry->file_name);
        std::free(entry);
        entry = next;
    }
    std::free(spec_state.kept_temp_name);
    suffix_texts.clear();
    running_texts.reset();
    reset_spec_nesting();
    release_brace_body_copies();
    heap_vector<const char*> child_args = spec_state.child_args;
    heap_vector<const char*> response_args = spec_state.response_args;
    spec_state = spec_interp_state{};
    spec_state.child_args = child_args;
    spec_state.response_args = response_args;
    reset_response_file_counter();
}

namespace {

obstack* arg_stack() { return &run_state.driver_obstack; }

void append_text(const char* text, std::size_t length) { obstack_append(arg_stack(), text, length); }

void clear_argument_flags()
{
    spec_state.delete_mode = 0;
    spec_state.arg_is_output = false;
    spec_state.arg_is_library = false;
    spec_state.arg_is_linker_script = false;
}

bool last_argument_is_pipe()
{
    const heap_vector<const char*>& args = spec_state.child_args;
    return !args.is_empty() && std::strcmp(args[args.length() - 1], "|") == 0;
}

// A newline: the command gathered so far runs, unless it pipes into the next.
int end_command(bool* piped)
{
    end_pending_argument();
    *piped = false;
    if (last_argument_is_pipe()) {
        if (option_use_pipes()) {
            spec_state.input_from_pipe = true;
            *piped = true;
            return 0;
        }
        spec_state.child_args.pop();
    }
    export_option_list();
    if (!spec_state.child_args.is_empty()) {
        // Spec text from specs files can put a newline there.
        if (spec_state.spec_function_depth != 0)
            fatal_error(UNKNOWN_LOCATION,
                        "spec function %qs would run a command: a newline ends its arguments or result",
                        spec_state.spec_function_name);
        int result = execute();
        if (result != 0)
            return result;
    }
    spec_state.child_args.truncate(0);
    spec_state.response_args.truncate(0);
    spec_state.arg_pending = false;
    clear_argument_flags();
    spec_state.input_from_pipe = false;
    return 0;
}

int run_named_spec_text(const char* name, std::size_t name_length, const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    if (texts_being_run().add(text))
        fatal_error(UNKNOWN_LOCATION, "spec %qs refers to itself", std::string(name, name_length).c_str());
    int result = do_spec_1(text, false, nullptr);
    texts_being_run().remove(text);
    return result;
}

int run_builtin_spec(builtin_spec_id id)
{
    const char* name = builtin_spec_defaults[id].name;
    return run_named_spec_text(name, std::strlen(name), spec_text(id));
}

// "%e" and "%n": the text up to the next newline.
const char* report_rest_of_line(const char* position, bool as_error)
{
    const char* end = std::strchr(position, '\n');
    if (end == nullptr)
        end = position + std::strlen(position);
    char* text = strndup_or_exit(position, static_cast<std::size_t>(end - position));
    if (as_error)
        error_at(UNKNOWN_LOCATION, "%s", diagnostic_translate(text));
    else
        inform(UNKNOWN_LOCATION, "%s", diagnostic_translate(text));
    std::free(text);
    return end;
}

// "%x{OPTION}": false when the option was recorded already.
bool record_linker_option(const char* spec, const char** position)
{
    const char* p = *position;
    if (*p != '{')
        fatal_error(UNKNOWN_LOCATION, "spec %qs has invalid %<%%x%c%>", spec, *p);
    const char* start = ++p;
    while (*p != '\0' && *p != '}')
        ++p;
    if (*p != '}')
        fatal_error(UNKNOWN_LOCATION, "spec %qs has invalid %<%%x%c%>", spec, *p);
    std::size_t length = static_cast<std::size_t>(p - start);
    *position = p + 1;
    for (char* existing : run_state.linker_options)
        if (std::strlen(existing) == length && std::strncmp(existing, start, length) == 0)
            return false;
    run_state.linker_options.push(strndup_or_exit(start, length));
    return true;
}

const char* suppress_named_switches(const char* position, bool keep_exported)
{
    const char* start = position;
    while (*position != '\0' && *position != ' ' && *position != '\t')
        ++position;
    std::size_t length = static_cast<std::size_t>(position - start);
    bool starred = length > 0 && start[length - 1] == '*';
    suppress_switches(start, starred ? length - 1 : length, starred, keep_exported);
    return position;
}

const char* run_named_spec_reference(const char* position, int* result)
{
    const char* start = position;
    while (*position != '\0' && *position != ')')
        ++position;
    std::size_t length = static_cast<std::size_t>(position - start);
    const char* text = named_spec_text(start, length);
    if (*position == ')')
        ++position;
    *result = run_named_spec_text(start, length, text);
    return position;
}

const char* run_matched_part(const char* position, const char* matched)
{
    if (matched == nullptr) {
        error_at(UNKNOWN_LOCATION, "spec failure: %<%%*%> has not been initialized by pattern match");
        return position;
    }
    if (*matched != '\0')
        do_spec_1(matched, true, nullptr);
    if (*position == '}' || *position == '\0')
        do_spec_1(" ", false, nullptr);
    return position;
}

// Evaluates a brace group behind "%W" or "%@"; -1 when it failed.
int run_wrapped_group(const char* spec, const char** position, char directive)
{
    const char* p = *position;
    if (*p != '{')
        fatal_error(UNKNOWN_LOCATION,
                    directive == 'W' ? "spec %qs has invalid %<%%W%c%>" : "spec %qs has invalid %<%%@%c%>", spec, *p);
    if (directive == '@') {
        if (run_state.response_files_used)
            open_response_group();
        const char* after = eval_brace_group(p + 1);
        if (run_state.response_files_used)
            close_response_file();
        if (after == nullptr)
            return -1;
        *position = after;
        return 0;
    }
    std::uint32_t before = spec_state.child_args.length();
    const char* after = eval_brace_group(p + 1);
    if (after == nullptr)
        return -1;
    end_pending_argument();
    if (spec_state.child_args.length() > before)
        register_temp_file(spec_state.child_args.last(), false, true);
    *position = after;
    return 0;
}

// The directive after "%" at position; returns the position after it, or
// null with *result set when the interpretation of this text ends.
const char* run_directive(const char* spec, const char* position, const char* matched, int* result)
{
    char c = *position++;
    *result = 0;
    switch (c) {
    case '%':
        obstack_append_byte(arg_stack(), '%');
        return position;
    case '"':
        end_pending_argument();
        spec_state.arg_pending = true;
        end_pending_argument();
        return position;
    case 'b':
    case 'B':
        append_base_name(c == 'B');
        return position;
    case 'd':
        spec_state.delete_mode = 2;
        return position;
    case 'w':
        spec_state.arg_is_output = true;
        return position;
    case 's':
        spec_state.arg_is_library = true;
        return position;
    case 'T':
        spec_state.arg_is_linker_script = true;
        return position;
    case 'i':
        emit_input_names();
        return position;
    case 'o':
        emit_output_names();
        return position;
    case 'O':
        append_text(".o", 2);
        spec_state.arg_pending = true;
        return position;
    case 'V':
        if (run_state.compiler_outputs != nullptr)
            run_state.compiler_outputs[spec_state.input_index] = nullptr;
        return position;
    case 'g':
    case 'u':
    case 'U':
    case 'j':
    case '|':
    case 'm':
        return expand_temporary_name(spec, position, c);
    case 'D':
        emit_startfile_dirs();
        return position;
    case 'I':
        emit_include_options();
        return position;
    case 'M': {
        const char* dir = run_state.multilib_os_dir != nullptr ? run_state.multilib_os_dir : ".";
        append_text(dir, std::strlen(dir));
        return position;
    }
    case 'R':
        if (run_state.system_root != nullptr) {
            append_text(run_state.system_root, std::strlen(run_state.system_root));
            if (run_state.sysroot_suffix != nullptr)
                append_text(run_state.sysroot_suffix, std::strlen(run_state.sysroot_suffix));
        }
        return position;
    case 'e':
        report_rest_of_line(position, true);
        *result = -1;
        return nullptr;
    case 'n': {
        const char* end = report_rest_of_line(position, false);
        return *end == '\n' ? end + 1 : end;
    }
    case '1':
        *result = run_builtin_spec(SPEC_VORNC);
        return position;
    case '2':
        *result = run_builtin_spec(SPEC_VORNCXX);
        return position;
    case 'a':
        *result = run_builtin_spec(SPEC_ASM);
        return position;
    case 'A':
        *result = run_builtin_spec(SPEC_ASM_FINAL);
        return position;
    case 'C': {
        const compiler_entry* row = spec_state.input_compiler;
        if (row != nullptr && row->cpp_spec != nullptr)
            *result = run_named_spec_text("cpp", 3, row->cpp_spec);
        else
            *result = run_builtin_spec(SPEC_CPP);
        return position;
    }
    case 'E':
        *result = run_builtin_spec(SPEC_ENDFILE);
        return position;
    case 'G':
        *result = run_builtin_spec(SPEC_LIBTOV);
        return position;
    case 'l':
        *result = run_builtin_spec(SPEC_LINK);
        return position;
    case 'L':
        *result = run_builtin_spec(SPEC_LIB);
        return position;
    case 'S':
        *result = run_builtin_spec(SPEC_STARTFILE);
        return position;
    case '(':
        return run_named_spec_reference(position, result);
    case '{': {
        const char* after = eval_brace_group(position);
        if (after == nullptr)
            *result = -1;
        return after;
    }
    case 'W':
    case '@':
        *result = run_wrapped_group(spec, &position, c);
        return *result == 0 ? position : nullptr;
    case ':': {
        const char* after = run_spec_function_call(position, nullptr, matched);
        if (after == nullptr)
            *result = -1;
        return after;
    }
    case 'x':
        if (!record_linker_option(spec, &position))
            return nullptr;
        return position;
    case 'X':
        emit_saved_options(&run_state.linker_options);
        return position;
    case 'Y':
        emit_saved_options(&run_state.assembler_options);
        return position;
    case 'Z':
        emit_saved_options(&run_state.preprocessor_options);
        return position;
    case '.': {
        const char* start = position;
        while (*position != '\0' && *position != ' ' && *position != '%')
            ++position;
        std::size_t length = static_cast<std::size_t>(position - start);
        std::unique_ptr<char[]> suffix(new char[length + 2]);
        suffix[0] = '.';
        std::memcpy(&suffix[1], start, length);
        suffix[length + 1] = '\0';
        spec_state.suffix_substitution = suffix.get();
        suffix_texts.push_back(std::move(suffix));
        return position;
    }
    case '<':
    case '>':
        return suppress_named_switches(position, c == '>');
    case '*':
        return run_matched_part(position, matched);
    case '\0':
        fatal_error(UNKNOWN_LOCATION, "spec %qs invalid", spec);
    default:
        error_at(UNKNOWN_LOCATION, "spec failure: unrecognized spec option %qc", c);
        return position;
    }
}

}  // namespace

const char* named_spec_text(const char* name, std::size_t length)
{
    const named_spec* spec = find_named_spec(name, length);
    if (spec == nullptr || spec->text_variable == nullptr || *spec->text_variable == nullptr)
        return "";
    return *spec->text_variable;
}

void end_pending_argument()
{
    if (spec_state.arg_pending)
        finish_argument();
}

int do_spec_1(const char* spec, bool in_switch, const char* matched)
{
    spec_nesting_guard guard;
    if (in_switch && *spec == '\0')
        spec_state.arg_pending = true;
    const char* p = spec;
    while (*p != '\0') {
        char c = *p++;
        if (in_switch) {
            obstack_append_byte(arg_stack(), c);
            spec_state.arg_pending = true;
            continue;
        }
        switch (c) {
        case '\n': {
            bool piped = false;
            int result = end_command(&piped);
            if (result != 0)
                return result;
            break;
        }
        case '|':
            end_pending_argument();
            append_text("|", 1);
            spec_state.arg_pending = true;
            end_pending_argument();
            break;
        case ' ':
        case '\t':
            end_pending_argument();
            clear_argument_flags();
            break;
        case '\\':
            if (*p != '\0') {
                obstack_append_byte(arg_stack(), *p++);
                spec_state.arg_pending = true;
            }
            break;
        case '%': {
            int result = 0;
            const char* after = run_directive(spec, p, matched, &result);
            if (after == nullptr)
                return result;
            if (result != 0)
                return result;
            p = after;
            break;
        }
        default:
            obstack_append_byte(arg_stack(), c);
            spec_state.arg_pending = true;
            break;
        }
    }
    if (spec_state.spec_function_depth > 0 && spec_state.arg_pending)
        finish_argument();
    return 0;
}

int expand_spec(const char* spec, const char* matched)
{
    init_spec_interpreter();
    spec_state.child_args.truncate(0);
    spec_state.response_args.truncate(0);
    spec_state.arg_pending = false;
    clear_argument_flags();
    spec_state.input_from_pipe = false;
    spec_state.suffix_substitution = nullptr;
    int result = do_spec_1(spec, false, matched);
    end_pending_argument();
    return result;
}

int finish_spec_command()
{
    if (last_argument_is_pipe())
        spec_state.child_args.pop();
    export_option_list();
    if (spec_state.child_args.is_empty())
        return 0;
    return execute();
}

int run_spec(const char* spec)
{
    int result = expand_spec(spec, nullptr);
    if (result != 0)
        return result;
    return finish_spec_command();
}

void emit_saved_options(const owned_text_list* texts)
{
    if (texts == nullptr)
        return;
    for (char* text : *texts) {
        do_spec_1(text, true, nullptr);
        do_spec_1(" ", false, nullptr);
    }
}
