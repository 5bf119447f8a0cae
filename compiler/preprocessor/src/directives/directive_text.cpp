// Running text as a directive: the client's definitions, undefinitions and
// assertions.

#include "directives/directives.h"

#include "buffers/buffers.h"
#include "lines/source_lines.h"
#include "support/alloc_or_exit.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// A heap copy of text with room for extra bytes after it.
char* copy_with_room(const char* text, std::size_t extra)
{
    const std::size_t length = std::strlen(text);
    // The added 1 is for the NUL, so extra counts only the characters the caller will append.
    char* copy = static_cast<char*>(malloc_or_exit(length + extra + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Runs the text (ending in a newline) and frees it.
void run_and_free(cpp_engine* engine, unsigned row, char* text)
{
    exec_directive_text(engine, row, text, std::strlen(text));
    std::free(text);
}

void define_from_text(cpp_engine* engine, const char* text)
{
    // The 3 extra bytes cover " 1" and the newline. "X=5" becomes "X 5", a bare "X" becomes "X 1",
    // and in "A=b=c" only the first "=" is replaced, giving "A b=c".
    char* line = copy_with_room(text, 3);
    if (char* equals = std::strchr(line, '='))
        *equals = ' ';
    else
        std::strcat(line, " 1");
    std::strcat(line, "\n");
    run_and_free(engine, ROW_DEFINE, line);
}

// Turns the unused-macro warning off for the length of one definition. warn is a reference into
// the options, so the saved value must be written back afterwards.
void define_quietly(cpp_engine* engine, const char* text)
{
    unsigned char& warn = engine->options.warn_unused_macro;
    const unsigned char saved = warn;
    warn = 0;
    define_from_text(engine, text);
    warn = saved;
}

}  // namespace

// Runs a handler as if the text were a line of source. The text must end in a newline and stay
// valid until the buffer is popped.
void exec_directive_text(cpp_engine* engine, unsigned row, const char* text, std::size_t length)
{
    cpp_engine_internals* in = cpp_internals(engine);
    push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text), length, true);
    start_directive(engine);
    _cpp_normalize_line(engine);
    const directive_entry* entry = cpp_directive_row(row);
    // Set before the handler runs, because messages about extra tokens take the directive name
    // from here.
    in->directive = const_cast<directive_entry*>(entry);
    entry->handler(engine);
    // Must precede the pop: it skips the rest of the line, which still lies in this buffer.
    close_directive(engine, true);
    pop_source_buffer(engine);
}

void cpp_define_macro(cpp_engine* engine, const char* text) { define_from_text(engine, text); }

void cpp_define_macro_quiet(cpp_engine* engine, const char* text) { define_quietly(engine, text); }

void cpp_define_printf(cpp_engine* engine, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = vasprintf_or_exit(format, arguments);
    va_end(arguments);
    define_from_text(engine, text);
    // define_from_text works on its own copy, so the formatted text is still owned here.
    std::free(text);
}

void cpp_define_printf_quiet(cpp_engine* engine, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = vasprintf_or_exit(format, arguments);
    va_end(arguments);
    define_quietly(engine, text);
    std::free(text);
}

// Takes the text as it would stand after "#define", such as "X 5". No "=" is replaced and no
// default value of 1 is added.
void _cpp_define_internal(cpp_engine* engine, const char* text)
{
    char* line = copy_with_room(text, 1);
    std::strcat(line, "\n");
    run_and_free(engine, ROW_DEFINE, line);
}

void cpp_undefine_macro(cpp_engine* engine, const char* name)
{
    char* line = copy_with_room(name, 1);
    std::strcat(line, "\n");
    run_and_free(engine, ROW_UNDEF, line);
}

// Turns "cpu=x" into "cpu(x)"; the 2 extra bytes are for ")" and the newline. Text without "=" is
// passed on as written.
void run_assertion_text(cpp_engine* engine, const char* text, unsigned row)
{
    char* line = copy_with_room(text, 2);
    if (char* equals = std::strchr(line, '=')) {
        *equals = '(';
        std::strcat(line, ")");
    }
    std::strcat(line, "\n");
    run_and_free(engine, row, line);
}

void cpp_assert_text(cpp_engine* engine, const char* text) { run_assertion_text(engine, text, ROW_ASSERT); }

void cpp_unassert_text(cpp_engine* engine, const char* text) { run_assertion_text(engine, text, ROW_UNASSERT); }
