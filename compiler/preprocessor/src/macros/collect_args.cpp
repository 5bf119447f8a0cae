// Collecting the arguments of a function-like macro invocation, and
// checking their number.

#include "macros/argument_groups.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Token slots reserved per parameter up front, and the first capacity of a tracked argument's
// location array.
constexpr unsigned TOKENS_PER_ARGUMENT = 50;
// The least number of slots asked for when an argument outgrows its room.
constexpr unsigned ARGUMENT_GROWTH = 1000;
constexpr std::size_t FIRST_PRAGMA_SLOTS = 32;

// Moves a deferred pragma directive met among the arguments, up to its end,
// into the pragma-token storage (newest buffer first); the last token read.
const pp_token* set_aside_pragma(cpp_engine* engine, const pp_token* token, pool_buffer** chain)
{
    // The PRAGMA token lives in directive_result, which the next directive
    // overwrites.
    pp_token* copy = cpp_temp_token(engine);
    *copy = *token;
    token = copy;
    for (;;) {
        if (*chain == nullptr || pool_buffer_room(*chain) < sizeof(const pp_token*)) {
            // Counted in bytes: once a first buffer has been filled with 32 pointers, the next is
            // requested with room for 64. The full buffer stays linked behind the new one, so
            // nothing stored has to move.
            const std::size_t used = *chain == nullptr ? 0 : static_cast<std::size_t>((*chain)->cur - (*chain)->base);
            pool_buffer* fresh =
                cpp_get_pool_buffer(engine, used == 0 ? FIRST_PRAGMA_SLOTS * sizeof(const pp_token*) : used * 2);
            fresh->next = *chain;
            *chain = fresh;
        }
        *reinterpret_cast<const pp_token**>((*chain)->cur) = token;
        (*chain)->cur += sizeof(const pp_token*);
        if (token->kind == CPP_PRAGMA_EOL)
            break;
        // An end of input is returned without being stored, unlike the CPP_PRAGMA_EOL above, so
        // that the reader can end its argument on it.
        token = _cpp_next_token(engine, nullptr);
        if (token->kind == CPP_EOF)
            break;
    }
    engine_state& state = cpp_internals(engine)->state;
    state.no_expansion = 1;
    state.collecting_args = 2;
    return token;
}

// The slot of the token just read when it came from an argument being
// pre-expanded (a pointer context without storage of its own: its array
// outlives every invocation inside it), with its location slot.
struct lent_slot {
    const pp_token** token;
    // Null when the context holds token pointers without locations.
    location_t* location;
    const std::uint32_t* group_ends;  // the slot's entry in its groups, or null
};

lent_slot slot_just_read(cpp_engine* engine, const pp_token* token)
{
    const macro_context* context = cpp_internals(engine)->context;
    // A context with storage releases it when popped, so a pointer into its array could not
    // outlive the context; such tokens have to be copied.
    if (context == &cpp_internals(engine)->base_context || context->storage != nullptr ||
        (context->storage_kind != CONTEXT_TOKEN_POINTERS &&
         context->storage_kind != CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS))
        return {};
    // Reading has already moved first past the token, so its slot is one back. The comparison
    // rejects a token that did not come from that slot.
    const pp_token** slot = context->span.ptrs.first - 1;
    if (*slot != token)
        return {};
    const std::uint32_t* groups =
        context->group_ends != nullptr ? context->group_ends + (slot - context->group_base) : nullptr;
    if (context->storage_kind == CONTEXT_TOKEN_POINTERS)
        return {slot, nullptr, groups};
    // Like first, the location cursor is already one past the token. Without a cursor there is no
    // location slot to lend, so the token is not lent either.
    const auto* record = static_cast<const expansion_record*>(context->macro);
    if (record == nullptr || record->cursor == nullptr)
        return {};
    return {slot, record->cursor - 1, groups};
}

// Reads the arguments of one invocation one after the other into a shared buffer chain. The buffer
// member carries over from one read to the next, so each copied argument starts where the previous
// one ended.
struct argument_reader {
    cpp_engine* engine;
    const macro_def* macro;
    pool_buffer* buffer;  // the newest buffer of the storage chain
    pool_buffer** pragma_tokens;
    bool tracking;

    // Room for needed token pointers from arg->first (moved along when the
    // storage grows) and, when tracking, as many locations.
    void make_room(macro_arg* arg, unsigned needed, unsigned& capacity)
    {
        // The limit test covers needed whole slots. After growing, arg->first has to be taken
        // again from the new buffer's cur, since the old pointer refers to the earlier buffer.
        while (reinterpret_cast<unsigned char*>(&arg->first[needed]) > buffer->limit) {
            buffer = cpp_append_pool_buffer(engine, buffer,
                                            std::max<std::size_t>(ARGUMENT_GROWTH, needed) * sizeof(const pp_token*));
            arg->first = reinterpret_cast<const pp_token**>(buffer->cur);
        }
        // Starting from 50, a request for 51 raises the capacity to 1050. The capacity is a
        // reference, so the caller's next check sees the new value.
        if (tracking && needed > capacity) {
            capacity = std::max(capacity + ARGUMENT_GROWTH, needed);
            arg->locations = static_cast<location_t*>(realloc_or_exit(arg->locations, capacity * sizeof(location_t)));
        }
    }

    // Reads one argument into arg; the token that ended it. While every
    // token comes from the next slot of an argument being pre-expanded,
    // nothing is copied and the plain groups of that argument are passed
    // over: nested invocations f(f(f(...))) then take memory and time in
    // proportion to their depth, not its square.
    const pp_token* read(macro_arg* arg, unsigned argc)
    {
        cpp_engine_internals* in = cpp_internals(engine);
        unsigned capacity = TOKENS_PER_ARGUMENT;
        // A surplus argument reuses the last slot, which may still hold the previous argument's
        // array. A borrowed array belongs to its lender and must not be freed; a fresh slot is
        // zeroed, so the free does nothing.
        if (!arg->borrowed)
            std::free(arg->locations);
        arg->locations = nullptr;
        arg->borrowed = false;
        arg->group_ends = nullptr;
        arg->owns_group_ends = false;
        if (tracking)
            arg->locations = static_cast<location_t*>(malloc_or_exit(capacity * sizeof(location_t)));
        arg->first = reinterpret_cast<const pp_token**>(buffer->cur);
        lent_slot lent{};  // start of the tokens read in place so far
        bool copying = false;
        unsigned count = 0;
        unsigned depth = 0;
        const pp_token* token;
        location_t location = 0;
        for (;;) {
            // Two slots: one for the token about to be read and one for the end marker stored
            // after the last token.
            if (copying)
                make_room(arg, count + 2, capacity);
            token = _cpp_next_token(engine, &location);
            ++in->argument_tokens_read;
            // Padding before the first real token is dropped here; trailing padding is trimmed
            // after the loop, and padding in between is kept.
            if (token->kind == CPP_PADDING) {
                if (count == 0)
                    continue;
            } else if (token->kind == CPP_OPEN_PAREN) {
                ++depth;
            } else if (token->kind == CPP_CLOSE_PAREN) {
                if (depth == 0)
                    break;
                --depth;
            } else if (token->kind == CPP_COMMA) {
                // Here argc counts from one. For a variadic macro with two parameters, f(1, 2, 3)
                // gives "1" and then "2, 3", because commas no longer separate once the last
                // parameter is being read.
                if (depth == 0 && !(macro->variadic && argc == macro->param_count))
                    break;
            } else if (token->kind == CPP_EOF || (token->kind == CPP_HASH && (token->flags & TF_BOL))) {
                break;
            } else if (token->kind == CPP_PRAGMA && !(token->flags & TF_PRAGMA_OP)) {
                token = set_aside_pragma(engine, token, pragma_tokens);
                if (token->kind == CPP_EOF)
                    break;
                continue;
            }
            if (!copying) {
                // Reading in place works only while each token sits exactly count slots after the
                // first. The first slot qualifies only if it has a location exactly when tracking
                // is on, since the borrowed argument needs both arrays or just the tokens.
                const lent_slot slot = slot_just_read(engine, token);
                if (count == 0 && slot.token != nullptr && (slot.location != nullptr) == tracking)
                    lent = slot;
                if (lent.token != nullptr && slot.token == lent.token + count) {
                    ++count;
                    // The tokens passed over still belong to the argument. For "( a b )" count
                    // becomes 1, then 3, and the ")" read next is found at lent.token + 3, so the
                    // run stays unbroken.
                    if (token->kind == CPP_OPEN_PAREN)
                        count += pass_plain_group(engine, slot.token);
                    continue;
                }
                // Out of order: what was read in place is copied.
                copying = true;
                make_room(arg, count + 2, capacity);
                if (count != 0) {
                    std::copy(lent.token, lent.token + count, arg->first);
                    if (tracking)
                        std::copy(lent.location, lent.location + count, arg->locations);
                }
            }
            if (tracking)
                arg->locations[count] = location;
            arg->first[count++] = token;
        }
        // The argument becomes a view into the lender's arrays, and the location array allocated
        // at the start is no longer needed. An empty argument is not borrowed and keeps its own.
        if (!copying && count != 0) {
            std::free(arg->locations);
            arg->first = lent.token;
            arg->locations = lent.location;
            arg->group_ends = lent.group_ends;
            arg->borrowed = true;
        }
        while (count > 0 && arg->first[count - 1]->kind == CPP_PADDING)
            --count;
        arg->count = count;
        // A borrowed argument gets no end marker: the slot after it belongs to the lender and must
        // not be overwritten. Nor has it used any buffer space, so cur stays put.
        if (arg->borrowed)
            return token;
        make_room(arg, count + 1, capacity);
        // The marker lies just past the tokens and is not included in count.
        arg->first[count] = &in->end_arg;
        if (tracking)
            arg->locations[count] = location;
        // Only an argument that has a parameter keeps its space. A surplus one leaves cur alone,
        // so the next is read over it.
        if (argc <= macro->param_count)
            buffer->cur = reinterpret_cast<unsigned char*>(&arg->first[count + 1]);
        return token;
    }
};

// Borrowed location arrays are left to the argument that lent them.
void free_argument_locations(macro_arg* args, unsigned slots)
{
    for (unsigned i = 0; i < slots; ++i)
        if (!args[i].borrowed)
            std::free(args[i].locations);
}

}  // namespace

bool check_argument_count(cpp_engine* engine, const macro_def* macro, ident_node* node, unsigned argc)
{
    if (argc == macro->param_count)
        return true;
    if (argc < macro->param_count) {
        // The variable part may be left out: with two parameters, the second variadic, f(1) passes
        // with argc 1 and at most draws a pedantic warning.
        if (argc + 1 == macro->param_count && macro->variadic) {
            if (engine->options.pedantic && !macro->from_system_header && !engine->options.va_opt)
                cpp_report(engine, CPP_LEVEL_PEDWARN,
                           engine->options.is_cxx
                               ? "ISO C++11 requires at least one argument for the \"...\" in a variadic macro"
                               : "ISO C99 requires at least one argument for the \"...\" in a variadic macro");
            return true;
        }
        cpp_report(engine, CPP_LEVEL_ERROR, "macro \"%s\" requires %u arguments, but only %u given", node_name(node),
                   unsigned{macro->param_count}, argc);
    } else {
        cpp_report(engine, CPP_LEVEL_ERROR, "macro \"%s\" passed %u arguments, but takes just %u", node_name(node),
                   argc, unsigned{macro->param_count});
    }
    if (macro->line > 2)
        cpp_report_at(engine, CPP_LEVEL_NOTE, macro->line, "macro \"%s\" defined here", node_name(node));
    return false;
}

macro_arg* collect_macro_args(cpp_engine* engine, ident_node* node, pool_buffer** storage, pool_buffer** pragma_tokens)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const macro_def* macro = node->value.macro;
    // A macro without parameters still needs one slot, because whatever stands between its
    // parentheses is read as an argument before being counted.
    const unsigned slots = std::max<unsigned>(macro->param_count, 1);
    pool_buffer* base =
        cpp_get_pool_buffer(engine, slots * (sizeof(macro_arg) + TOKENS_PER_ARGUMENT * sizeof(const pp_token*)));
    auto* args = reinterpret_cast<macro_arg*>(base->base);
    // The first read into a slot frees its locations, so they have to start out null.
    std::memset(args, 0, slots * sizeof(macro_arg));
    base->cur = reinterpret_cast<unsigned char*>(args + slots);

    argument_reader reader{engine, macro, base, pragma_tokens, engine->options.track_expansion != 0};
    unsigned argc = 0;
    const pp_token* token;
    do {
        // Arguments beyond the parameters overwrite the last one; they are
        // only counted.
        macro_arg* arg = &args[std::min(argc, slots - 1)];
        ++argc;
        token = reader.read(arg, argc);
    } while (token->kind != CPP_CLOSE_PAREN && token->kind != CPP_EOF);

    if (token->kind == CPP_EOF) {
        // end_arg closes an argument being pre-expanded. It is put back so that whoever is reading
        // that argument still meets its end; another end of input is not stepped back over.
        if (token == &in->end_arg)
            _cpp_backup_tokens(engine, 1);
        cpp_report(engine, CPP_LEVEL_ERROR, "unterminated argument list invoking macro \"%s\"", node_name(node));
    } else {
        // f() always reads one argument, possibly empty. For a macro without parameters that empty
        // one counts as none; with one parameter it stays a valid empty argument.
        if (argc == 1 && macro->param_count == 0 && args[0].count == 0)
            argc = 0;
        if (check_argument_count(engine, macro, node, argc)) {
            // A null first tells a variable argument that was left out from one that is present
            // but empty. With a lone "..." parameter, f() counts as left out unless iso_strict is
            // set, when it stays empty with a non-null first.
            if (macro->variadic &&
                (argc < macro->param_count || (argc == 1 && args[0].count == 0 && !engine->options.iso_strict)))
                args[macro->param_count - 1].first = nullptr;
            *storage = base;
            return args;
        }
    }
    free_argument_locations(args, slots);
    cpp_release_pool_buffers(engine, base);
    return nullptr;
}
