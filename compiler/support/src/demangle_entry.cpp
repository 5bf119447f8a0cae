// Entries of the demangler: classify the input, parse it with a pool and a
// substitution table sized from its length, and print the tree.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "support/demangle.h"

namespace {

// Turns a C string holding a mangled name into printed text, or reports which kind of constructor
// or destructor it names. The string is classified, then parsed into a tree whose nodes sit in
// storage owned by the calling frame, so the tree has to be printed or examined before that frame
// ends. A failed parse can be run a second time with the older reading of sr names. The functions
// that return a string collect the sink's output in a growable buffer.
enum class input_kind {
    none,
    mangled,
    global_constructors,
    global_destructors,
    bare_type
};

constexpr int kGlobalPrefixLength = 11;  // _GLOBAL_, a separator, I or D, _

input_kind classify_input(const char* mangled, unsigned options)
{
    if (mangled[0] == '_' && mangled[1] == 'Z')
        return input_kind::mangled;
    if (std::strncmp(mangled, "_GLOBAL_", 8) == 0) {
        const char separator = mangled[8];
        const char which = mangled[9];
        if ((separator == '.' || separator == '_' || separator == '$') && (which == 'I' || which == 'D') &&
            mangled[10] == '_')
            return which == 'I' ? input_kind::global_constructors : input_kind::global_destructors;
    }
    // Tested after the prefixes, so with this option set other text, even an empty string, goes to
    // parse_type.
    if (options & DEMANGLE_ALLOW_TYPES)
        return input_kind::bare_type;
    return input_kind::none;
}

// Pool and substitution table of one parse: on the stack up to the input
// limit, from the heap beyond it (only when the limit is lifted).
class parse_storage {
public:
    // Must follow init_parse_state, which nulls both pointers and sets the capacities read here. A
    // 100-character input asks for 200 nodes and 100 entries; the member arrays serve if both fit,
    // else both tables come from the heap. False means an allocation failed.
    bool attach(demangle_parse_state* state)
    {
        const std::size_t nodes = static_cast<std::size_t>(state->pool_capacity);
        const std::size_t entries = static_cast<std::size_t>(state->substitution_capacity);
        if (nodes <= kStackNodes && entries <= kStackEntries) {
            state->pool = stack_pool_;
            state->substitutions = stack_substitutions_;
            return true;
        }
        heap_pool_.reset(new (std::nothrow) demangle_node[nodes]);
        heap_substitutions_.reset(new (std::nothrow) demangle_node*[entries]);
        state->pool = heap_pool_.get();
        state->substitutions = heap_substitutions_.get();
        return state->pool && state->substitutions;
    }

private:
    // Twice the limit, to match the 2 * length that init_parse_state asks for; changing one factor
    // means changing the other.
    static constexpr std::size_t kStackNodes = 2 * DEMANGLE_MAX_INPUT_LENGTH;
    static constexpr std::size_t kStackEntries = DEMANGLE_MAX_INPUT_LENGTH;
    demangle_node stack_pool_[kStackNodes];
    demangle_node* stack_substitutions_[kStackEntries];
    std::unique_ptr<demangle_node[]> heap_pool_;
    std::unique_ptr<demangle_node*[]> heap_substitutions_;
};

demangle_node* parse_global_list(demangle_parse_state* state, input_kind kind)
{
    parse_advance(state, kGlobalPrefixLength);
    if (parse_peek(state) == '_' && parse_peek_next(state) == 'Z') {
        parse_advance(state, 2);
        // _GLOBAL__I__Z3foov gets here with 3foov left. Passing false has the parameters parsed
        // even when the options do not ask for them.
        demangle_node* encoding = parse_encoding(state, false);
        return make_node(state,
                         kind == input_kind::global_constructors ? DN_GLOBAL_CONSTRUCTORS : DN_GLOBAL_DESTRUCTORS,
                         encoding, nullptr);
    }
    // Without _Z the rest is plain text: _GLOBAL__I_foo gives foo. If nothing follows the prefix,
    // no name node is made and the result is null.
    demangle_node* name = make_name_node(state, state->cursor, static_cast<int>(state->end - state->cursor));
    // The raw name used up the input, and the check for trailing text in demangle_symbol_callback
    // relies on the cursor saying so.
    state->cursor = state->end;
    return make_node(state, kind == input_kind::global_constructors ? DN_GLOBAL_CONSTRUCTORS : DN_GLOBAL_DESTRUCTORS,
                     name, nullptr);
}

demangle_node* parse_input(demangle_parse_state* state, input_kind kind)
{
    switch (kind) {
    case input_kind::mangled:
        return parse_mangled_name(state, true);
    case input_kind::bare_type:
        return parse_type(state);
    case input_kind::global_constructors:
    case input_kind::global_destructors:
        return parse_global_list(state, kind);
    case input_kind::none:
        break;
    }
    return nullptr;
}

// Walks down the tree to the entity it names: _ZN3FooD1Ev gives a qualified name with a destructor
// of kind 2 on its right, so the result is 2, or 0 if a constructor was wanted. No length limit
// applies here, so a long name uses the heap tables. There is one pass, without a retry.
int classify_ctor_dtor(const char* mangled, bool want_ctor)
{
    const std::size_t length = std::strlen(mangled);
    demangle_parse_state state;
    init_parse_state(mangled, DEMANGLE_ITANIUM_SCHEME, length, &state);
    state.unresolved_mode = 1;
    parse_storage storage;
    if (!storage.attach(&state))
        return 0;
    const demangle_node* node = parse_mangled_name(&state, true);
    while (node) {
        switch (node->kind) {
        case DN_QUALIFIED_NAME:
        case DN_LOCAL_NAME:
            node = node->u.pair.right;
            break;
        case DN_TYPED_NAME:
        // These keep the name on the left, unlike the scoped kinds above.
        case DN_TEMPLATE:
            node = node->u.pair.left;
            break;
        case DN_CTOR:
            return want_ctor ? node->u.ctor_dtor.kind : 0;
        case DN_DTOR:
            return want_ctor ? 0 : node->u.ctor_dtor.kind;
        default:
            return 0;
        }
    }
    return 0;
}

constexpr unsigned kJavaOptions = DEMANGLE_JAVA_STYLE | DEMANGLE_SHOW_PARAMETERS | DEMANGLE_RETURN_AFTER;

}  // namespace

int demangle_symbol_callback(const char* mangled, unsigned options, demangle_sink sink, void* opaque)
{
    if (!mangled)
        return 0;
    const input_kind kind = classify_input(mangled, options);
    if (kind == input_kind::none)
        return 0;
    const std::size_t length = std::strlen(mangled);
    const bool limited = (options & DEMANGLE_NO_DEPTH_LIMIT) == 0;
    if (limited && length > static_cast<std::size_t>(DEMANGLE_MAX_INPUT_LENGTH))
        return 0;

    // The pool lives in this frame; its size is fixed by the input limit.
    parse_storage storage;
    demangle_parse_state state;
    // Mode 1 lets sr read its qualifier as a prefix, and parse_unresolved_name records that with
    // -1. If such a parse fails, mode 0 reads a type instead and leaves the mode alone, so there
    // are at most two passes.
    int mode = 1;
    for (;;) {
        init_parse_state(mangled, options, length, &state);
        state.unresolved_mode = mode;
        if (!storage.attach(&state))
            return 0;
        demangle_node* root = parse_input(&state, kind);
        // Without parameters the parse stops after the name and leaves text behind, so leftovers
        // count as failure only when parameters were asked for.
        if (root && (options & DEMANGLE_SHOW_PARAMETERS) && parse_peek(&state) != '\0')
            root = nullptr;
        if (root)
            return print_tree_callback(options, root, sink, opaque);
        if (state.unresolved_mode != -1)
            return 0;
        mode = 0;
    }
}

// The caller owns the returned text and releases it with std::free. A partly written buffer is
// freed here when the parse, the printing or the buffer's growth fails.
char* demangle_symbol(const char* mangled, unsigned options)
{
    growable_text gt{nullptr, 0, 0, false};
    const int printed = demangle_symbol_callback(mangled, options, growable_text_append, &gt);
    if (!printed || gt.allocation_failed) {
        std::free(gt.text);
        return nullptr;
    }
    return gt.text;
}

char* demangle_java_symbol(const char* mangled) { return demangle_symbol(mangled, kJavaOptions); }

int demangle_java_symbol_callback(const char* mangled, demangle_sink sink, void* opaque)
{
    return demangle_symbol_callback(mangled, kJavaOptions, sink, opaque);
}

int mangled_ctor_kind(const char* mangled) { return mangled ? classify_ctor_dtor(mangled, true) : 0; }

int mangled_dtor_kind(const char* mangled) { return mangled ? classify_ctor_dtor(mangled, false) : 0; }
