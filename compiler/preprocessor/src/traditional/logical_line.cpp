// Copying one logical line into the output line, character by character,
// with quotes tracked, comments handled, macros expanded as text and
// directives run.

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "lines/source_lines.h"
#include "preprocessor/identifiers.h"
#include "traditional/routines_used.h"
#include "traditional/trad_internal.h"

#include <cctype>

namespace {

// A newline is deliberately absent: it ends the line or the current context.
bool is_trad_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0'; }

bool is_name_start(unsigned char c) { return std::isalpha(c) || c == '_'; }

// Only text bodies can be expanded here; a macro with a token body (defined
// outside traditional mode) stays as it is written.
bool is_text_macro(const ident_node* node)
{
    // Built-ins are accepted by type alone; value.macro is read only for user macros.
    if (node_type(node) == NODE_BUILTIN_MACRO)
        return true;
    return node_type(node) == NODE_USER_MACRO && node->value.macro != nullptr && node->value.macro->kind == MACRO_TEXT;
}

void advance_line_maps(cpp_engine* engine) { cpp_start_next_source_line(engine, 0); }

// After a "#" that begins an input line: whether the rest is a directive
// to run (in assembler input only a known directive name makes one).
bool starts_directive(cpp_engine* engine, const unsigned char* p)
{
    if (engine->options.lang != LANG_ASSEMBLER)
        return true;
    const bool dollars = engine->options.dollars_in_names;
    if (!is_name_start(*p) && !(dollars && *p == '$'))
        return false;
    const unsigned char* end = p;
    while (std::isalnum(*end) || *end == '_' || (dollars && *end == '$'))
        ++end;
    // In assembler input, "# some remark" stays text unless "some" names a directive, and "# 12"
    // was already turned down above.
    return node_is_directive(cpp_lookup(engine, p, static_cast<std::size_t>(end - p)));
}

// Copies one line per object. The read position lives in cur_, so it must be stored in the context
// or buffer before a routine that reads from there, and reloaded after one that moves it. The
// write position is the shared trad_out.cursor, which the helper routines move too.
class line_copier {
public:
    line_copier(cpp_engine* engine, macro_def* macro, bool builtin_arg)
        : engine_(engine), in_(cpp_internals(engine)), macro_(macro), builtin_arg_(builtin_arg),
          header_ok_(in_->state.angle_headers_ok)
    {
    }

    bool copy()
    {
        source_buffer* buffer = in_->buffer;
        in_->context->span.text.cur = buffer->cur;
        in_->context->span.text.limit = buffer->rlimit;
        // A built-in's argument is written behind the text already in the output line, so the
        // cursor must not go back to the base.
        if (!builtin_arg_) {
            in_->trad_out.cursor = in_->trad_out.base;
            in_->trad_out.first_line = engine_->line_maps != nullptr ? engine_->line_maps->highest_line : 0;
        }
        line_start_ = buffer->cur;
        const bool was_text = scan();
        trad_release_call(engine_, call_);
        // Still collecting arguments at the end means that the closing ")" never came.
        if (was_text && state_ == TRAD_CALL_ARGS)
            cpp_report_with_line(engine_, CPP_LEVEL_ERROR, call_.line, 0,
                                 "unterminated argument list invoking macro \"%s\"", node_name(call_.node));
        return was_text;
    }

private:
    // Starts reading the current context where its cursor stands.
    void enter_context()
    {
        cur_ = in_->context->span.text.cur;
        // Room for all the remaining text is made at once, which lets the scan write each
        // character without a check.
        trad_make_room(engine_, static_cast<std::size_t>(in_->context->span.text.limit - cur_));
    }

    unsigned char*& out() { return in_->trad_out.cursor; }

    bool in_base_context() const { return in_->context->prev == nullptr; }

    void process_due_notes()
    {
        source_buffer* buffer = in_->buffer;
        if (buffer->cur_note < buffer->notes_used && cur_ >= buffer->notes[buffer->cur_note].pos) {
            buffer->cur = cur_;
            _cpp_process_line_notes(engine_, 0);
        }
    }

    // The scan loop; false when a directive line was run instead.
    bool scan()
    {
        enter_context();
        for (;;) {
            // Note positions refer to the source line. Macro text and a built-in's copied argument
            // lie elsewhere in memory, so comparing them would mean nothing.
            if (in_base_context() && !builtin_arg_)
                process_due_notes();
            // Every character is copied before it is examined; a handler that does not want it
            // steps the cursor back.
            const unsigned char c = *cur_++;
            *out()++ = c;
            switch (step(c)) {
            case step_result::next:
                continue;
            case step_result::after_char:
                after_ordinary_char();
                continue;
            case step_result::new_context:
                enter_context();
                continue;
            case step_result::line_done:
                return true;
            case step_result::directive:
                return false;
            }
        }
    }

    // The choice between next and after_char matters: next leaves state_ as it is, while
    // after_char ends a pending call, "#" or "defined".
    enum class step_result {
        next,
        after_char,
        new_context,
        line_done,
        directive
    };

    step_result step(unsigned char c)
    {
        // Blanks keep the state, so "f (1)" is still a call of f.
        if (is_trad_blank(c))
            return step_result::next;
        // Inside quotes, names matter only while a macro body is read, where a parameter is
        // replaced even within a string.
        if (is_name_start(c) && !engine_->skipping && (quote_ == 0 || macro_ != nullptr))
            return identifier();
        switch (c) {
        case '\n':
            return newline();
        case '<':
            if (header_ok_ && quote_ == 0)
                quote_ = '>';
            break;
        case '>':
            if (quote_ == '>')
                quote_ = 0;
            break;
        case '"':
        case '\'':
            if (quote_ == c)
                quote_ = 0;
            else if (quote_ == 0)
                quote_ = c;
            break;
        case '\\':
            // The escaped character is copied along with its backslash, so \" does not end a
            // string.
            if (*cur_ == '\\' || *cur_ == '"' || *cur_ == '\'')
                *out()++ = *cur_++;
            break;
        case '/':
            if (quote_ == 0 && *cur_ == '*') {
                cur_ = trad_copy_comment(engine_, cur_, macro_ != nullptr);
                return step_result::next;
            }
            break;
        case '(':
            return quote_ == 0 ? open_paren() : step_result::after_char;
        case ',':
            // Only commas at depth 1 separate arguments: f(a,(b,c)) has two.
            if (quote_ == 0 && state_ == TRAD_CALL_ARGS && paren_depth_ == 1)
                trad_end_argument(call_, trad_out_offset(engine_, out()));
            break;
        case ')':
            return quote_ == 0 ? close_paren() : step_result::after_char;
        case '#':
            return hash();
        default:
            break;
        }
        return step_result::after_char;
    }

    void after_ordinary_char()
    {
        header_ok_ = false;
        // Ordinary text outside a directive means the file is not wholly enclosed by an include
        // guard.
        if (!engine_->in_directive)
            in_->guard_valid = 0;
        // Anything but a blank, a comment or "(" after the name shows that it was no call. An
        // opening parenthesis has already changed the state by now, so it is unaffected.
        if (state_ == TRAD_CALL_OPEN || state_ == TRAD_HASH || state_ == TRAD_PREDICATE || state_ == TRAD_DEFINED)
            state_ = TRAD_NONE;
    }

    step_result newline()
    {
        // In macro text the newline only marks the end of the replacement. It is removed, and
        // reading resumes at the cursor saved in the outer context.
        if (!in_base_context()) {
            --out();
            _cpp_pop_context(engine_);
            return step_result::new_context;
        }
        // The newline stays behind the output's cursor as its terminator.
        --out();
        source_buffer* buffer = in_->buffer;
        buffer->cur = cur_;
        // The argument is no source line, so neither the buffer's flags nor the line numbers may
        // change.
        if (builtin_arg_)
            return step_result::line_done;
        buffer->flags |= SB_NEED_LINE;
        // As in the lexer, the end of a buffer's text starts no new line: a
        // text run as a directive must not move the line numbers on.
        if (cur_ < buffer->rlimit)
            advance_line_maps(engine_);
        if ((state_ == TRAD_CALL_OPEN || state_ == TRAD_CALL_ARGS) && !engine_->in_directive &&
            cpp_next_line_trad(engine_)) {
            // Arguments go on over the line's end, the newline as a blank; before
            // the "(" the line break is kept.
            *out()++ = state_ == TRAD_CALL_ARGS ? ' ' : '\n';
            // Reading the next line may have changed the current buffer, so it is fetched again.
            const source_buffer* next = in_->buffer;
            in_->context->span.text.limit = next->rlimit;
            cur_ = next->cur;
            // At the end of an included file the line goes on in the file
            // that included it, whose rest needs room as well.
            if (next != buffer)
                trad_make_room(engine_, static_cast<std::size_t>(next->rlimit - cur_));
            return step_result::next;
        }
        return step_result::line_done;
    }

    step_result identifier()
    {
        // The first letter is taken back because trad_lex_identifier writes the whole name itself.
        unsigned char* name = --out();
        ident_node* node = trad_lex_identifier(engine_, cur_ - 1);
        cur_ = in_->context->span.text.cur;
        // While arguments are collected the state is TRAD_CALL_ARGS, so macro names in them are
        // copied unexpanded at this stage.
        if (is_text_macro(node) && (state_ == TRAD_NONE || state_ == TRAD_CALL_OPEN) && in_->state.no_expansion == 0) {
            in_->guard_valid = 0;
            if (trad_is_function_like(node)) {
                // The name stays in the output until "(" confirms the call; if none follows, it is
                // simply text.
                trad_start_call(engine_, call_, node, trad_out_offset(engine_, name));
                state_ = TRAD_CALL_OPEN;
                return step_result::next;
            }
            if (!trad_recursive_macro(engine_, node)) {
                out() = name;
                // Saved before the push, since scanning continues from here once the replacement
                // has been read.
                in_->context->span.text.cur = cur_;
                trad_push_replacement(engine_, node);
                state_ = TRAD_NONE;
                return step_result::new_context;
            }
        } else if (macro_ != nullptr && node_type(node) == NODE_MACRO_ARG) {
            // A parameter ends a block of the body. For "a x b" with parameter x, "a " is saved
            // with x's index, and the output restarts at its base for " b".
            out() = name;
            trad_save_replacement(engine_, macro_, node->value.arg_index);
            out() = in_->trad_out.base;
        } else if (state_ == TRAD_HASH) {
            state_ = TRAD_PREDICATE;
            return step_result::next;
        } else if (in_->state.in_condition && node == in_->node_defined) {
            // Any state other than TRAD_NONE or TRAD_CALL_OPEN blocks expansion, so X in "defined
            // X" or "defined(X)" keeps its name.
            state_ = TRAD_DEFINED;
            return step_result::next;
        }
        return step_result::after_char;
    }

    step_result open_paren()
    {
        ++paren_depth_;
        if (state_ == TRAD_CALL_OPEN) {
            if (trad_recursive_macro(engine_, call_.node)) {
                state_ = TRAD_NONE;
            } else {
                state_ = TRAD_CALL_ARGS;
                paren_depth_ = 1;
                // The arguments overwrite the name and "(". For "x f(1)" the name's offset is 2,
                // so the argument text starts at 2.
                out() = in_->trad_out.base + call_.name_offset;
                call_.offsets[0] = call_.name_offset;
            }
        } else if (state_ == TRAD_PREDICATE) {
            state_ = TRAD_ANSWER;
        } else if (state_ == TRAD_DEFINED) {
            state_ = TRAD_DEFINED_PAREN;
        }
        return step_result::after_char;
    }

    step_result close_paren()
    {
        // A stray ")" must not wrap the unsigned depth.
        if (paren_depth_ > 0)
            --paren_depth_;
        if (state_ == TRAD_CALL_ARGS && paren_depth_ == 0) {
            state_ = TRAD_NONE;
            // True means a replacement was pushed as a new context; otherwise the scan goes on
            // behind the ")".
            if (trad_finish_call(engine_, call_, cur_))
                return step_result::new_context;
        } else if (state_ == TRAD_ANSWER || state_ == TRAD_DEFINED_PAREN) {
            state_ = TRAD_NONE;
        }
        return step_result::after_char;
    }

    step_result hash()
    {
        // Only a "#" in the very first column starts a directive; after a leading blank it is
        // ordinary text.
        if (cur_ - 1 == line_start_ && in_base_context() && !engine_->in_directive) {
            cur_ = trad_skip_white(engine_, cur_, true);
            source_buffer* buffer = in_->buffer;
            if (*cur_ == '\n') {
                buffer->flags |= SB_NEED_LINE;
                advance_line_maps(engine_);
                return step_result::directive;
            }
            if (starts_directive(engine_, cur_)) {
                // The directive code reads from the buffer, not from cur_.
                buffer->cur = cur_;
                _cpp_run_directive_line(engine_, false);
                return step_result::directive;
            }
        }
        if (in_->state.in_condition) {
            state_ = TRAD_HASH;
            return step_result::next;
        }
        return step_result::after_char;
    }

    cpp_engine* engine_;
    cpp_engine_internals* in_;
    macro_def* macro_;
    bool builtin_arg_;
    bool header_ok_;
    // The character that will close the current quote, or 0 outside quotes; '>' stands for a
    // header name.
    unsigned char quote_ = 0;
    unsigned paren_depth_ = 0;
    trad_lex_state state_ = TRAD_NONE;
    // Meaningful only while state_ is TRAD_CALL_OPEN or TRAD_CALL_ARGS.
    trad_call call_{};
    const unsigned char* cur_ = nullptr;
    const unsigned char* line_start_ = nullptr;
};

}  // namespace

// trad_finish_builtin_call enters this again in the middle of a line; a separate copier keeps the
// outer line's quote, depth and call intact.
bool _cpp_copy_logical_line(cpp_engine* engine, macro_def* macro, bool builtin_arg)
{
    return line_copier(engine, macro, builtin_arg).copy();
}
