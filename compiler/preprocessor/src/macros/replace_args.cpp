// Building a function-like macro's expansion from its body and arguments.

#include "macros/arg_substitution.h"
#include "macros/macro_definition.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>

// Builds an expansion in two passes over the macro's body. prepare_arguments makes the stringified
// and pre-expanded forms the body calls for and adds up the room they need; the walk then copies
// body tokens and argument tokens into a pool buffer of that size, which is pushed as a context.
// Outside stringified groups no paste is done here: TF_PASTE_LEFT on an output token marks it as a
// left operand for later. Body and argument tokens are shared through pointers, so a flag is
// changed only on a copy put in the token's slot.
void copy_with_paste_flag(cpp_engine* engine, const pp_token** slot, const pp_token* model)
{
    pp_token* copy = cpp_temp_token(engine);
    *copy = **slot;
    // The flag is taken over in both directions: a model without it clears it in the copy.
    copy->flags = static_cast<std::uint16_t>((copy->flags & ~TF_PASTE_LEFT) | (model->flags & TF_PASTE_LEFT));
    *slot = copy;
}

namespace {

// Means an empty output as well as no open group, so a group that opens before any output leaves
// vaopt_start at this value.
constexpr int NO_POSITION = -1;

// Tells whether token i is the right operand of "##", which is recorded on the token before it.
bool pastes_left(const pp_token* body, unsigned i) { return i != 0 && (body[i - 1].flags & TF_PASTE_LEFT); }

// The expansion under construction: token pointers in a pool buffer and,
// when tracking, their locations and the macro map.
struct expansion_output {
    cpp_engine* engine;
    // The end of the output is kept in the buffer's cur and nowhere else, so copies of this record
    // share one output and agree on its length.
    pool_buffer* storage;
    // Null unless expansion is tracked, and so is map.
    location_t* locations;
    const macro_line_map* map;

    unsigned count() const
    {
        return static_cast<unsigned>(reinterpret_cast<const pp_token**>(storage->cur) - tokens());
    }
    const pp_token** tokens() const { return reinterpret_cast<const pp_token**>(storage->base); }
    const pp_token*& at(int i) const { return tokens()[i]; }
    int last() const { return count() == 0 ? NO_POSITION : static_cast<int>(count()) - 1; }

    // location is where the token itself comes from, definition the place in the macro's body it
    // stands for, and index its slot in the map.
    void add(const pp_token* token, location_t location, location_t definition, unsigned index)
    {
        tokens_buff_add_token(storage, locations, token, location, definition, map, index);
    }
    void add_plain(const pp_token* token) { add_unmapped(token, token->location); }
    // For padding and made-up tokens: without a map they take no slot in it.
    void add_unmapped(const pp_token* token, location_t location)
    {
        tokens_buff_add_token(storage, locations, token, location, location, nullptr, 0);
    }
    // The output must not be empty; the callers check this first.
    void remove_last() { storage->cur -= sizeof(const pp_token*); }
    void truncate(unsigned n) { storage->cur = reinterpret_cast<unsigned char*>(tokens() + n); }
};

// Silent for macros from system headers and while such a header is being read. In pedantic C
// before C99, a negative warn_c90_c99 still warns as CPP_WARN_PEDANTIC, 0 turns the warning off,
// and a positive value reports it as CPP_WARN_C90_C99_COMPAT. Without the pedantic case, only a
// positive value warns, and only in C.
void warn_empty_argument(cpp_engine* engine, const ident_node* node, const macro_def* macro, unsigned number)
{
    const cpp_option_set& options = engine->options;
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    const bool system = macro->from_system_header || (buffer != nullptr && buffer->sysp != 0);
    const char* c90 = "invoking macro %s argument %d: empty macro arguments are undefined in ISO C90";
    if (options.pedantic && !options.is_c99 && !system) {
        if (options.is_cxx)
            cpp_report_pedantic(engine, CPP_WARN_PEDANTIC,
                                "invoking macro %s argument %d: empty macro arguments are undefined in ISO C++98",
                                node_name(node), number);
        else if (options.warn_c90_c99 != 0)
            cpp_report_pedantic(engine, options.warn_c90_c99 > 0 ? CPP_WARN_C90_C99_COMPAT : CPP_WARN_PEDANTIC, c90,
                                node_name(node), number);
    } else if (options.warn_c90_c99 > 0 && !options.is_cxx && !system) {
        cpp_report_warning(engine, CPP_WARN_C90_C99_COMPAT, c90, node_name(node), number);
    }
}

struct substitution {
    cpp_engine* engine;
    ident_node* node;
    macro_def* macro;
    macro_arg* args;
    const pp_token* body;
    unsigned body_count;
    expansion_output out;
    vaopt_tracker tracker;
    int vaopt_start = NO_POSITION;  // the last output position before a "__VA_OPT__" group

    // At level 1 a token maps to its place in the body, so all tokens of an argument share one
    // slot; otherwise each output position has its own.
    unsigned map_index(unsigned body_position) const
    {
        return engine->options.track_expansion == 1 ? body_position : out.count();
    }
    // True while an open group has added nothing yet; false too when the group opened on an empty
    // output.
    bool last_is_group_start() const { return vaopt_start != NO_POSITION && out.last() == vaopt_start; }

    void begin_group(unsigned i)
    {
        // Right of "##" no padding may come between the two operands.
        if (i != 0 && !pastes_left(body, i))
            out.add_plain(padding_token(engine, &body[i]));
        // Taken after the padding, which therefore counts as lying before the group.
        vaopt_start = out.last();
    }

    // "#__VA_OPT__(...)": the group's tokens, pasted where asked, become one
    // string literal.
    void end_stringified_group(const pp_token* src)
    {
        const unsigned first = vaopt_start == NO_POSITION ? 0 : static_cast<unsigned>(vaopt_start) + 1;
        const unsigned end = out.count();
        unsigned kept = first;
        // Pastes in place: kept never passes i, so no unread token is overwritten. With a ## b at
        // 5 and 6 and c at 7, ab goes to 5 and c to 6, and kept ends at 7, two tokens from first.
        for (unsigned i = first; i < end; ++i, ++kept) {
            const pp_token* token = out.at(i);
            if (token->flags & TF_PASTE_LEFT) {
                const pp_token* rhs;
                do {
                    MACRO_CHECK(i + 1 < end);
                    rhs = out.at(++i);
                    if (!paste_two_tokens(engine, cpp_internals(engine)->expansion_location, &token, rhs)) {
                        // The right operand was not used up; stepping back lets the next round
                        // take it as a token of its own.
                        --i;
                        break;
                    }
                } while (rhs->flags & TF_PASTE_LEFT);
            }
            out.at(kept) = token;
        }
        // The string has to be made before the output is cut back, since it then takes the slot of
        // the group's first token.
        const pp_token* string = stringify_argument(engine, out.tokens() + first, kept - first);
        out.truncate(first);
        if (src->flags & TF_PASTE_LEFT)
            copy_with_paste_flag(engine, &string, src);
        out.add_plain(string);
    }

    // src is the token that closes the group, and its paste flag speaks for the group as a whole:
    // it has to end up on the last token the group produced, or on the one before the group if
    // there was none.
    void end_group(const pp_token* src)
    {
        cpp_engine_internals* in = cpp_internals(engine);
        if (tracker.stringify) {
            end_stringified_group(src);
        } else if (vaopt_start != NO_POSITION && out.last() == vaopt_start) {
            // The group produced nothing.
            const int last = out.last();
            // In a ## __VA_OPT__() the left operand has lost its partner and must not paste with
            // whatever comes next.
            if (out.at(last)->flags & TF_PASTE_LEFT)
                copy_with_paste_flag(engine, &out.at(last), &in->paste_guard);
            // In a ## __VA_OPT__() ## b the flag is set again, so a pastes with b. Padding cannot
            // be a left operand and is left unmarked.
            if (src->flags & TF_PASTE_LEFT) {
                if (out.at(last)->kind != CPP_PADDING)
                    copy_with_paste_flag(engine, &out.at(last), src);
            } else {
                out.add_plain(&in->paste_guard);
            }
        } else if (!(src->flags & TF_PASTE_LEFT)) {
            out.add_plain(&in->paste_guard);
        } else {
            // Arguments in the group end with guards; these go, so that the flag lands on a real
            // token. The search stops at the group's start to keep what was there before.
            while (out.count() != 0 && out.last() != vaopt_start && out.at(out.last()) == &in->paste_guard)
                out.remove_last();
            if (out.count() != 0 && out.at(out.last())->kind != CPP_PADDING)
                copy_with_paste_flag(engine, &out.at(out.last()), src);
        }
        vaopt_start = NO_POSITION;
    }

    // Chooses the argument's form by its place in the body: stringified after "#", as written next
    // to "##", and pre-expanded elsewhere. Parameter numbers start at 1, hence the index less one.
    void add_argument(unsigned i)
    {
        const pp_token* src = &body[i];
        macro_arg* arg = &args[src->value.macro_arg.number - 1];
        const pp_token* const* from;
        unsigned count;
        const location_t* locations;
        int paste_target = NO_POSITION;

        if (src->flags & TF_STRINGIFY) {
            from = &arg->stringified;
            count = 1;
            locations = nullptr;
        } else if (src->flags & TF_PASTE_LEFT) {
            // Tested before the right-operand case, so this also covers a middle operand: in a ##
            // x ## b with x empty, a keeps its flag and pastes with b.
            from = arg->first;
            count = arg->count;
            locations = arg->locations;
        } else if (pastes_left(body, i)) {
            from = arg->first;
            count = arg->count;
            locations = arg->locations;
            paste_target = right_operand_target(src, arg);
        } else {
            from = arg->expanded;
            count = arg->expanded_count;
            locations = arg->expanded_locations;
            // begin_group has already dealt with the spacing here, so the expansion's leading
            // padding is dropped, its locations in step.
            if (last_is_group_start())
                while (count != 0 && from[0]->kind == CPP_PADDING) {
                    ++from;
                    --count;
                    if (locations != nullptr)
                        ++locations;
                }
        }

        // Padding carries the parameter's own spacing. It is left out in directives that do not
        // keep it, at the start of the body or of a group, and right of "##".
        if (!(engine->in_directive && !cpp_internals(engine)->state.directive_keeps_padding) && i != 0 &&
            !pastes_left(body, i) && !last_is_group_start())
            out.add_plain(padding_token(engine, src));

        if (count != 0) {
            // Fixed before the loop, as the count rises with each token: three tokens from
            // position 5 get 5, 6 and 7, or at level 1 the body position i three times.
            const unsigned start = out.count();
            for (unsigned k = 0; k < count; ++k) {
                const location_t location = locations != nullptr ? locations[k] : from[k]->location;
                const unsigned index = engine->options.track_expansion == 1 ? i : start + k;
                out.add(from[k], location, src->location, index);
            }
            // Only the argument's last token is the left operand: for x ## b with x given as "p
            // q", q pastes with b.
            if (src->flags & TF_PASTE_LEFT)
                paste_target = out.last();
        } else if (!(src->flags & TF_STRINGIFY)) {
            warn_empty_argument(engine, node, macro, src->value.macro_arg.number);
        }

        if (!engine->in_directive && !(src->flags & TF_PASTE_LEFT))
            out.add_plain(&cpp_internals(engine)->paste_guard);
        // Marked last, by position: tokens added since stand behind it and leave it valid.
        if (paste_target != NO_POSITION)
            copy_with_paste_flag(engine, &out.at(paste_target), src);
    }

    // A parameter right of "##": the comma of ", ## __VA_ARGS__" goes when
    // the variadic argument was left out, and stays unpasted otherwise; an
    // empty argument leaves the token before with this parameter's paste flag.
    int right_operand_target(const pp_token* src, const macro_arg* arg)
    {
        const int last = out.last();
        if (last == NO_POSITION)
            return NO_POSITION;
        // The variadic parameter is the last one, so its number equals the parameter count.
        if (out.at(last)->kind == CPP_COMMA && macro->variadic && src->value.macro_arg.number == macro->param_count) {
            // A null first means left out; an argument that is present but has no tokens keeps the
            // comma.
            if (arg->first == nullptr) {
                out.remove_last();
                return NO_POSITION;
            }
            return last;
        }
        // src has no paste flag on this path, so marking the token before clears its flag and it
        // stays unpasted.
        return arg->count == 0 ? last : NO_POSITION;
    }

    void walk()
    {
        for (unsigned i = 0; i < body_count; ++i) {
            const pp_token* src = &body[i];
            // The tracker follows the groups from token to token, so it must see every body token
            // once and in order, dropped ones included.
            switch (vaopt_tracker_update(&tracker, src)) {
            case VAOPT_BEGIN:
                begin_group(i);
                break;
            case VAOPT_END:
                end_group(src);
                break;
            case VAOPT_DROP:
            case VAOPT_ERROR:
                break;
            case VAOPT_INCLUDE:
                if (src->kind == CPP_MACRO_ARG)
                    add_argument(i);
                else
                    out.add(src, src->location, src->location, map_index(i));
                break;
            }
        }
    }
};

// Makes the arguments' stringified and expanded forms that the body needs;
// room for the output.
std::size_t prepare_arguments(cpp_engine* engine, const pp_token* body, unsigned body_count, macro_arg* args,
                              unsigned* parameter_uses)
{
    // Two slots for each body token and two spare, then two more for each parameter use besides
    // its tokens: a body of 3 with one parameter that expands to 4 gives 8 + 4 + 2 = 14.
    std::size_t total = 2 * body_count + 2;
    *parameter_uses = 0;
    for (unsigned i = 0; i < body_count; ++i) {
        const pp_token& src = body[i];
        if (src.kind != CPP_MACRO_ARG)
            continue;
        ++*parameter_uses;
        macro_arg* arg = &args[src.value.macro_arg.number - 1];
        if (src.flags & TF_STRINGIFY) {
            // Made once and shared by later uses of the same parameter.
            if (arg->stringified == nullptr)
                arg->stringified = stringify_argument(engine, arg->first, arg->count);
            total += 1;
        } else if ((src.flags & TF_PASTE_LEFT) || pastes_left(body, i)) {
            total += arg->count;
        } else {
            // Has to run before expanded_count is read; a repeated use finds the expansion already
            // made.
            pre_expand_argument(engine, arg);
            total += arg->expanded_count;
        }
        total += 2;
    }
    return total;
}

}  // namespace

namespace {

// The body with the arguments in place, pushed as the expansion. Kept out
// of replace_args: nested invocations pre-expand their arguments inside
// one another, and the walk's record would take stack at every level.
[[gnu::noinline]] void push_substituted_body(cpp_engine* engine, ident_node* node, macro_def* macro, macro_arg* args,
                                             location_t location, std::size_t total, unsigned parameter_uses)
{
    const pp_token* body = macro_tokens(macro);
    const unsigned body_count = macro_real_token_count(macro);
    const unsigned char track = engine->options.track_expansion;
    expansion_output out{engine, cpp_get_pool_buffer(engine, total * sizeof(const pp_token*)), nullptr, nullptr};
    if (track != 0) {
        out.locations = static_cast<location_t*>(malloc_or_exit(total * sizeof(location_t)));
        // Level 1 indexes by body position, which stays below body_count; other levels index by
        // output position, which total bounds.
        const std::size_t slots = track == 1 ? body_count + 2 * parameter_uses : total;
        out.map = linemap_add_macro_map(engine->line_maps, node, location, static_cast<unsigned>(slots));
    }

    // A variadic macro must have at least one parameter for this index to hold.
    macro_arg* variadic_arg = macro->variadic ? &args[macro->param_count - 1] : nullptr;
    // out is copied into the walk, so its locations and map have to be set by now.
    substitution walk{engine, node,       macro, args,
                      body,   body_count, out,   make_vaopt_tracker(engine, variadic_arg, macro->variadic)};
    walk.walk();

    const unsigned count = walk.out.count();
    macro_expansion_statistics.expanded_tokens += count;
    // The pushed context reads straight from the walk's buffer and locations, so neither is
    // released here.
    if (track != 0)
        push_tracked_context(engine, node, walk.out.storage, walk.out.locations, walk.out.tokens(), count);
    else
        push_pointer_context(engine, node, walk.out.storage, walk.out.tokens(), count);
}

}  // namespace

// args needs an entry for each parameter number used in the body. The arguments' own expansions
// are finished and their contexts popped before the body is pushed, and the total they give sizes
// the output.
void replace_args(cpp_engine* engine, ident_node* node, macro_def* macro, macro_arg* args, location_t location)
{
    unsigned parameter_uses = 0;
    const std::size_t total =
        prepare_arguments(engine, macro_tokens(macro), macro_real_token_count(macro), args, &parameter_uses);
    push_substituted_body(engine, node, macro, args, location, total, parameter_uses);
}
