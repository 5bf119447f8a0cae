/*
 * A pattern is turned into an automaton in the caller's buffer: locale facts first, then parsing
 * to a tree, analysis and the initial states. pattern_compile_internal manages the storage and
 * turns exceptions into error codes, while build does the steps in order. A pattern with
 * back-references is compiled a second time in relaxed form, and the result is kept inside the
 * first automaton. On failure the automaton is released, but the buffer's byte maps are left to
 * the caller.
 */
#include "pattern_compile.h"

#include "automaton_build.h"
#include "fileutils/locale_info.h"
#include "fileutils/pattern.h"
#include "pattern_parser.h"
#include "pattern_tokens.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <new>

namespace {

// "UTF-8" in any letter case, with the hyphen optional.
bool codeset_is_utf8(const char* name)
{
    // Setting bit 0x20 turns upper case into lower case. A terminator becomes 0x20 and equals none
    // of the letters, so a short name ends the test before anything past its end is read.
    if ((name[0] | 0x20) != 'u' || (name[1] | 0x20) != 't' || (name[2] | 0x20) != 'f')
        return false;
    const char* rest = name + 3;
    if (*rest == '-')
        ++rest;
    return rest[0] == '8' && rest[1] == '\0';
}

// Reads the locale in force at compile time. In a single-byte locale single_byte_chars stays
// empty, so it may be used only when multibyte() holds.
void set_up_locale(pattern_automaton& dfa)
{
    dfa.max_char_bytes = static_cast<int>(MB_CUR_MAX);
    dfa.is_utf8 = codeset_is_utf8(langinfo_or_empty(CODESET));
    if (!dfa.multibyte())
        return;
    if (dfa.is_utf8) {
        for (unsigned b = 0; b < 128; ++b)
            dfa.single_byte_chars.add(b);
        return;
    }
    for (unsigned b = 0; b < 256; ++b) {
        wint_t wc = std::btowc(static_cast<int>(b));
        if (wc == WEOF)
            continue;
        dfa.single_byte_chars.add(b);
        // An ASCII byte that stands for another character rules out the fixed ASCII ranges in
        // pattern_fill_word_chars.
        if (b < 128 && wc != b)
            dfa.ascii_incompatible = true;
    }
}

int build(pattern_buffer& buffer, pattern_automaton& dfa, const char* pattern, std::int64_t length,
          std::uint64_t syntax, bool relax_backrefs)
{
    // The smallest power of two above the pattern length, so that the mask can pick a bucket:
    // length 5 gives 8 buckets, length 8 gives 16.
    std::size_t buckets = 1;
    while (buckets <= static_cast<std::size_t>(length))
        buckets <<= 1;
    dfa.state_table.resize(buckets);
    dfa.state_hash_mask = buckets - 1;
    dfa.nodes.reserve(static_cast<std::size_t>(length) + 1);
    set_up_locale(dfa);
    dfa.anchors_at_newline = buffer.anchors_at_newline;
    dfa.syntax = syntax;

    pattern_input input;
    const bool ignore_case = (syntax & SYN_IGNORE_CASE) != 0;
    int err = pattern_input_open_for_compile(input, reinterpret_cast<const unsigned char*>(pattern), length,
                                             buffer.byte_map, ignore_case, dfa);
    if (err)
        return err;

    parse_tree_pool pool;
    parse_context ctx{input, buffer, dfa, pool, 0, relax_backrefs, {}};
    ctx.without_groups = std::memchr(pattern, '(', static_cast<std::size_t>(length)) == nullptr;
    automaton_node token;
    pattern_fetch_token(token, input, syntax | SYN_ANCHOR_HERE);
    parse_tree_node* tree = pattern_parse_alternatives(ctx, token, syntax, 0);
    if (ctx.error)
        return ctx.error;
    parse_tree_node* end = parse_tree_new_node(pool, nullptr, nullptr, make_token(TOK_END));
    // An empty pattern has no tree, and the end node alone becomes the root.
    parse_tree_node* root = tree ? parse_tree_new_node(pool, tree, end, make_token(TOK_CONCAT)) : end;

    automaton_analyse(dfa, buffer, root, pool);
    if (dfa.is_utf8 && !ignore_case && !buffer.byte_map)
        automaton_simplify_utf8(dfa);
    automaton_build_initial_states(dfa);
    dfa.origin_of.clear();
    // Clearing alone would keep the memory for the automaton's whole life.
    dfa.origin_of.shrink_to_fit();
    return PATTERN_OK;
}

void release(pattern_buffer& buffer)
{
    if (buffer.automaton)
        pattern_free_automaton(buffer.automaton);
    buffer.automaton = nullptr;
    buffer.automaton_bytes = 0;
}

// The relaxed form, or none when it cannot be built (it is only a help).
std::unique_ptr<pattern_buffer, relaxed_pattern_deleter>
compile_relaxed(const pattern_buffer& buffer, const char* pattern, std::int64_t length, std::uint64_t syntax)
{
    // The deleter frees a partly filled buffer on each early return; value initialisation makes
    // its unset pointers null for that.
    std::unique_ptr<pattern_buffer, relaxed_pattern_deleter> relaxed(new pattern_buffer{});
    relaxed->anchors_at_newline = buffer.anchors_at_newline;
    relaxed->first_byte_map = static_cast<unsigned char*>(std::malloc(256));
    if (!relaxed->first_byte_map)
        return nullptr;
    if (buffer.byte_map) {
        relaxed->byte_map = static_cast<unsigned char*>(std::malloc(256));
        if (!relaxed->byte_map)
            return nullptr;
        // Each buffer frees its own byte map, so the relaxed one needs a copy; a shared map would
        // be freed twice.
        std::memcpy(relaxed->byte_map, buffer.byte_map, 256);
    }
    // The final true keeps the inner compile from building a relaxed form of its own, which would
    // recurse without end.
    if (pattern_compile_internal(relaxed.get(), pattern, length, syntax, true) != PATTERN_OK)
        return nullptr;
    pattern_build_first_byte_map(relaxed.get());
    return relaxed;
}

}  // namespace

void relaxed_pattern_deleter::operator()(pattern_buffer* buffer) const
{
    pattern_free(buffer);
    delete buffer;
}

int pattern_compile_internal(pattern_buffer* buffer, const char* pattern, std::int64_t length, std::uint64_t syntax,
                             bool relax_backrefs)
{
    buffer->first_byte_map_valid = 0;
    buffer->can_match_empty = 0;
    buffer->not_at_line_start = 0;
    buffer->not_at_line_end = 0;
    buffer->regs_allocation = REGISTER_STORAGE_NONE;
    buffer->re_nsub = 0;
    buffer->syntax_bits = syntax;

    // Bounds the length so that size calculations based on it cannot overflow.
    if (length < 0 || static_cast<std::uint64_t>(length) >= SIZE_MAX / 48) {
        release(*buffer);
        return REG_ESPACE;
    }
    // The record's storage is reused when it is large enough; what an earlier
    // compile left in it is released first.
    void* storage = buffer->automaton;
    // The record was made by placement new, so its destructor is called by hand and the raw
    // storage survives for reuse.
    if (storage)
        buffer->automaton->~pattern_automaton();
    buffer->automaton = nullptr;
    if (!storage || buffer->automaton_bytes < sizeof(pattern_automaton)) {
        ::operator delete(storage);
        storage = ::operator new(sizeof(pattern_automaton), std::nothrow);
        buffer->automaton_bytes = storage ? sizeof(pattern_automaton) : 0;
        if (!storage)
            return REG_ESPACE;
    }
    buffer->automaton_used = sizeof(pattern_automaton);

    int err;
    try {
        buffer->automaton = new (storage) pattern_automaton;
        err = build(*buffer, *buffer->automaton, pattern, length, syntax, relax_backrefs);
        if (!err && !relax_backrefs && buffer->automaton->backref_count > 0)
            buffer->automaton->relaxed = compile_relaxed(*buffer, pattern, length, syntax);
    } catch (const std::bad_alloc&) {
        err = REG_ESPACE;
    } catch (const pattern_space_exhausted&) {
        err = REG_ESPACE;
    }
    // A failed compile leaves a null automaton, which pattern_exec answers with REG_NOMATCH.
    if (err)
        release(*buffer);
    return err;
}
