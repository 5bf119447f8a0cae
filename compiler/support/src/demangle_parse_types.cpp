// Parsing of types, function types and template arguments.

#include "support/char_classes.h"
#include "support/demangle.h"

namespace {

// Turns the type part of a mangled C++ name into a tree of nodes by recursive descent: parse_type
// picks a parser from the next character, and that parser calls back into parse_type for nested
// types. The parsers share one state holding the cursor, the node pool, the substitution table and
// the last name. A null result from a parser means failure and is passed up to its caller.
// Finished types that may be referred back to enter the substitution table inner before outer;
// this order matters because later S codes pick entries by position.
demangle_node* make_builtin(demangle_parse_state* state, const builtin_type_info* row)
{
    if (!row)
        return nullptr;
    demangle_node* node = take_pool_node(state, DN_BUILTIN_TYPE);
    if (node)
        node->u.builtin = row;
    return node;
}

// The number is narrowed to 16 bits here, so the caller has to check the range first;
// parse_extended_float does so. A suffix of 0 means there is no suffix.
demangle_node* make_extended_builtin(demangle_parse_state* state, int number, char suffix)
{
    demangle_node* node = take_pool_node(state, DN_EXTENDED_BUILTIN_TYPE);
    if (!node)
        return nullptr;
    node->u.extended_builtin.row = &demangle_builtin_types[BUILTIN_ROW_FLOAT_N];
    node->u.extended_builtin.number = static_cast<std::int16_t>(number);
    node->u.extended_builtin.suffix = suffix;
    return node;
}

// Maps only the three cv kinds. Any other kind, such as DN_NOEXCEPT or DN_THROW_SPEC, has no
// separate member form and passes through unchanged.
demangle_node_kind member_function_form(demangle_node_kind kind)
{
    switch (kind) {
    case DN_RESTRICT:
        return DN_RESTRICT_THIS;
    case DN_VOLATILE:
        return DN_VOLATILE_THIS;
    case DN_CONST:
        return DN_CONST_THIS;
    default:
        return kind;
    }
}

// A type after its qualifiers: the qualified type is one candidate.
demangle_node* parse_qualified_type(demangle_parse_state* state)
{
    demangle_node* result = nullptr;
    // The slot is the empty left link of the innermost qualifier. For "VKi" the result is
    // volatile, its left is const, and the slot is const's left, where int then goes.
    demangle_node** slot = parse_cv_qualifiers(state, &result, false);
    if (!slot)
        return nullptr;
    *slot = parse_peek(state) == 'F' ? parse_function_type(state) : parse_type(state);
    if (!*slot)
        return nullptr;
    // A ref-qualifier comes back wrapped around the function, but it has to sit outside the
    // cv-qualifiers. For "KFvvRE" the tree const-this -> reference-this -> function is relinked as
    // reference-this -> const-this -> function. Save the function pointer before overwriting the
    // left link, or it is lost.
    if ((*slot)->kind == DN_REFERENCE_THIS || (*slot)->kind == DN_RVALUE_REFERENCE_THIS) {
        demangle_node* ref_qualifier = *slot;
        demangle_node* function = ref_qualifier->u.pair.left;
        ref_qualifier->u.pair.left = result;
        result = ref_qualifier;
        *slot = function;
    }
    // One candidate covers the whole run of qualifiers. A function type below them was parsed by
    // parse_function_type directly, so its unqualified form gets no entry of its own.
    if (!add_substitution(state, result))
        return nullptr;
    return result;
}

// A [dimension] _ element
demangle_node* parse_array_type(demangle_parse_state* state)
{
    if (!parse_accept(state, 'A'))
        return nullptr;
    // Stays null for an array without a bound: "A_i" has no dimension, while "A10_i" gets the text
    // "10".
    demangle_node* dimension = nullptr;
    if (is_digit_char(parse_peek(state))) {
        // The digits are kept as text and never converted, so a very large bound cannot overflow.
        const char* digits = state->cursor;
        while (is_digit_char(parse_peek(state)))
            parse_advance(state, 1);
        dimension = make_name_node(state, digits, static_cast<int>(state->cursor - digits));
        if (!dimension)
            return nullptr;
    } else if (parse_peek(state) != '_') {
        dimension = parse_expression(state);
        if (!dimension)
            return nullptr;
    }
    if (!parse_accept(state, '_'))
        return nullptr;
    return make_node(state, DN_ARRAY_TYPE, dimension, parse_type(state));
}

// Dv <number> _ type, or Dv _ expression _ type (after "Dv").
demangle_node* parse_vector_type(demangle_parse_state* state)
{
    demangle_node* dimension = nullptr;
    if (parse_accept(state, '_')) {
        dimension = parse_expression(state);
    } else {
        // "Dv4_f" takes this path: the number 4, then the underscore accepted below, then the
        // element type f.
        const int number = parse_number(state);
        if (number < 0)
            return nullptr;
        dimension = make_number_node(state, number);
    }
    if (!dimension || !parse_accept(state, '_'))
        return nullptr;
    return make_node(state, DN_VECTOR_TYPE, dimension, parse_type(state));
}

// DF <number> _, DF <number> x, DF16b (after "DF").
demangle_node* parse_extended_float(demangle_parse_state* state)
{
    const int number = parse_number(state);
    // The upper bound protects the 16-bit field that make_extended_builtin fills.
    if (number < 0 || number > INT16_MAX)
        return nullptr;
    // "DF16b" selects the bfloat16 row, and any other width before b is rejected. "DF32x"
    // continues below with suffix x, and "DF32_" with suffix 0.
    if (parse_accept(state, 'b')) {
        if (number != 16)
            return nullptr;
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_BFLOAT16]);
    }
    char suffix = 0;
    if (parse_accept(state, 'x'))
        suffix = 'x';
    else if (!parse_accept(state, '_'))
        return nullptr;
    return make_extended_builtin(state, number, suffix);
}

// The D codes of types; `substitutable` says whether the type is a candidate.
demangle_node* parse_d_type(demangle_parse_state* state, bool* substitutable)
{
    // The caller has only peeked at the D, so both it and the code letter are consumed here.
    parse_advance(state, 1);
    const char code = parse_peek(state);
    parse_advance(state, 1);
    *substitutable = false;
    switch (code) {
    case 'T':
    case 't': {
        demangle_node* node = make_node(state, DN_DECLTYPE, parse_expression(state), nullptr);
        if (!node || !parse_accept(state, 'E'))
            return nullptr;
        *substitutable = true;
        return node;
    }
    case 'p':
        *substitutable = true;
        return make_node(state, DN_PACK_EXPANSION, parse_type(state), nullptr);
    case 'a':
        return make_name_node(state, "auto", 4);
    case 'c':
        return make_name_node(state, "decltype(auto)", 14);
    // The seven cases from f to i index consecutive table rows, so the rows starting at
    // BUILTIN_ROW_DECIMAL32 must stay in the order f, d, e, h, u, s, i.
    case 'f':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32]);
    case 'd':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 1]);
    case 'e':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 2]);
    case 'h':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 3]);
    case 'u':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 4]);
    case 's':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 5]);
    case 'i':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_DECIMAL32 + 6]);
    case 'n':
        return make_builtin(state, &demangle_builtin_types[BUILTIN_ROW_NULLPTR]);
    case 'F':
        return parse_extended_float(state);
    case 'v':
        *substitutable = true;
        return parse_vector_type(state);
    default:
        return nullptr;
    }
}

// T_ or T<n>_, perhaps with template arguments.
demangle_node* parse_template_param_type(demangle_parse_state* state)
{
    demangle_node* param = parse_template_param(state);
    if (!param || parse_peek(state) != 'I')
        return param;
    if (!state->in_conversion) {
        // The bare parameter becomes a candidate before its arguments are parsed, and parse_type
        // later adds the completed template. "T_IiE" therefore makes two entries, the parameter
        // first.
        if (!add_substitution(state, param))
            return nullptr;
        return make_node(state, DN_TEMPLATE, param, parse_template_args(state));
    }
    // In a conversion operator's type the arguments may belong to the
    // enclosing name: keep them only when more arguments follow.
    const char* cursor = state->cursor;
    // Everything the trial parse below can change and the rollback needs is saved: the cursor, the
    // pool and substitution positions, and the last name.
    const int next_node = state->next_node;
    const int next_substitution = state->next_substitution;
    demangle_node* last_name = state->last_name;
    demangle_node* args = parse_template_args(state);
    // With "T_IiEIcE" a second list follows, so the first belongs to the parameter. With "T_IiE"
    // alone the parse is undone and the cursor returns to the I, leaving the list for the
    // enclosing name.
    if (parse_peek(state) == 'I') {
        if (!add_substitution(state, param))
            return nullptr;
        return make_node(state, DN_TEMPLATE, param, args);
    }
    state->cursor = cursor;
    // Resetting the two counters gives up the nodes and candidates made by the trial parse.
    // Leftover candidates would shift the numbers of all later substitutions.
    state->next_node = next_node;
    state->next_substitution = next_substitution;
    state->last_name = last_name;
    return param;
}

demangle_node* parse_substituted_type(demangle_parse_state* state, bool* substitutable)
{
    // The cursor is still on the S. A digit, an underscore or an upper-case letter after it means
    // a back reference such as "S_" or "S1_"; anything else is left to parse_name.
    const char next = parse_peek_next(state);
    if (is_digit_char(next) || next == '_' || is_upper_letter(next)) {
        // A plain back reference is already in the table and must not be added twice. Followed by
        // arguments, as in "S_IiE", it forms a new type, so the flag stays true.
        demangle_node* node = parse_substitution(state, false);
        if (node && parse_peek(state) == 'I')
            return make_node(state, DN_TEMPLATE, node, parse_template_args(state));
        *substitutable = false;
        return node;
    }
    demangle_node* node = parse_name(state);
    if (node && node->kind == DN_STD_ABBREVIATION)
        *substitutable = false;
    return node;
}

}  // namespace

demangle_node* parse_template_head(demangle_parse_state* state)
{
    demangle_node* first = nullptr;
    demangle_node* last = nullptr;
    // The parameters are chained through their right links, which parse_template_head_param leaves
    // null. With no parameter at all, the head node simply has a null list.
    while (next_is_template_head_param(state)) {
        demangle_node* param = parse_template_head_param(state);
        if (!param)
            return nullptr;
        if (last)
            last->u.pair.right = param;
        else
            first = param;
        last = param;
    }
    return make_node(state, DN_TEMPLATE_HEAD, first, nullptr);
}

bool next_is_cv_qualifier(const demangle_parse_state* state)
{
    const char c = parse_peek(state);
    if (c == 'r' || c == 'V' || c == 'K')
        return true;
    // D also starts ordinary types such as "Dp" or "Dn", so the second letter decides.
    if (c != 'D')
        return false;
    const char next = parse_peek_next(state);
    return next == 'x' || next == 'o' || next == 'O' || next == 'w';
}

// Builds a chain through the left links, outermost qualifier first, and returns the address of the
// last empty link for the caller to fill. Without qualifiers that is the address passed in; null
// is returned only on failure.
demangle_node** parse_cv_qualifiers(demangle_parse_state* state, demangle_node** chain, bool member_function)
{
    demangle_node** first = chain;
    while (next_is_cv_qualifier(state)) {
        const char c = parse_peek(state);
        parse_advance(state, 1);
        demangle_node_kind kind = DN_CONST;
        demangle_node* right = nullptr;
        if (c == 'r') {
            kind = member_function ? DN_RESTRICT_THIS : DN_RESTRICT;
        } else if (c == 'V') {
            kind = member_function ? DN_VOLATILE_THIS : DN_VOLATILE;
        } else if (c == 'K') {
            kind = member_function ? DN_CONST_THIS : DN_CONST;
        } else {
            const char code = parse_peek(state);
            parse_advance(state, 1);
            if (code == 'x') {
                kind = DN_TRANSACTION_SAFE;
            } else if (code == 'o' || code == 'O') {
                kind = DN_NOEXCEPT;
                if (code == 'O') {
                    right = parse_expression(state);
                    if (!right || !parse_accept(state, 'E'))
                        return nullptr;
                }
            } else {
                // Only w can arrive here, because next_is_cv_qualifier admits no D codes besides
                // x, o, O and w.
                kind = DN_THROW_SPEC;
                right = parse_parameter_types(state);
                if (!right || !parse_accept(state, 'E'))
                    return nullptr;
            }
        }
        *chain = make_node(state, kind, nullptr, right);
        if (!*chain)
            return nullptr;
        chain = &(*chain)->u.pair.left;
    }
    // Whether the qualifiers apply to a function is known only once the next character is seen, so
    // the kinds already stored are rewritten afterwards. In "KFvvE" const becomes DN_CONST_THIS.
    if (!member_function && parse_peek(state) == 'F') {
        for (demangle_node** p = first; p != chain; p = &(*p)->u.pair.left)
            (*p)->kind = member_function_form((*p)->kind);
    }
    return chain;
}

demangle_node* parse_type(demangle_parse_state* state)
{
    // Nested types come back through this function, so the guard here bounds the recursion on
    // deeply nested input.
    const parse_recursion_guard guard(state);
    if (!guard.entered())
        return nullptr;
    // Must come before the switch, and returns directly because parse_qualified_type adds the
    // candidate itself; falling through to the common end would add it twice.
    if (next_is_cv_qualifier(state))
        return parse_qualified_type(state);
    bool substitutable = true;
    demangle_node* node = nullptr;
    const char c = parse_peek(state);
    switch (c) {
    case 'a':
    case 'b':
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'h':
    case 'i':
    case 'j':
    case 'l':
    case 'm':
    case 'n':
    case 'o':
    case 's':
    case 't':
    case 'v':
    case 'w':
    case 'x':
    case 'y':
    case 'z':
        node = make_builtin(state, find_builtin_type(c));
        if (!node)
            return nullptr;
        parse_advance(state, 1);
        // Returns before the common end because one-letter builtins are not candidates. In "PKc"
        // only "Kc" and then "PKc" are added.
        return node;
    case 'u':
        parse_advance(state, 1);
        node = make_node(state, DN_VENDOR_TYPE, parse_source_name(state), nullptr);
        break;
    case 'F':
        node = parse_function_type(state);
        break;
    case 'A':
        node = parse_array_type(state);
        break;
    case 'M': {
        parse_advance(state, 1);
        // Parsed in its own statement because C++ does not fix the order in which arguments are
        // evaluated; two parse_type calls in one argument list could swap class and member type.
        demangle_node* class_type = parse_type(state);
        if (!class_type)
            return nullptr;
        node = make_node(state, DN_POINTER_TO_MEMBER, class_type, parse_type(state));
        break;
    }
    case 'T':
        node = parse_template_param_type(state);
        break;
    case 'P':
    case 'R':
    case 'O':
    case 'C':
    case 'G': {
        parse_advance(state, 1);
        const demangle_node_kind kind = c == 'P'   ? DN_POINTER
                                        : c == 'R' ? DN_REFERENCE
                                        : c == 'O' ? DN_RVALUE_REFERENCE
                                        : c == 'C' ? DN_COMPLEX
                                                   : DN_IMAGINARY;
        node = make_node(state, kind, parse_type(state), nullptr);
        break;
    }
    case 'U': {
        parse_advance(state, 1);
        demangle_node* qualifier = parse_source_name(state);
        if (qualifier && parse_peek(state) == 'I')
            qualifier = make_node(state, DN_TEMPLATE, qualifier, parse_template_args(state));
        if (!qualifier)
            return nullptr;
        // The qualified type goes left and the qualifier right, although the qualifier is read
        // first.
        node = make_node(state, DN_VENDOR_TYPE_QUALIFIER, parse_type(state), qualifier);
        break;
    }
    case 'D':
        node = parse_d_type(state, &substitutable);
        break;
    case 'S':
        node = parse_substituted_type(state, &substitutable);
        break;
    default:
        node = parse_name(state);
        break;
    }
    if (!node)
        return nullptr;
    if (substitutable && !add_substitution(state, node))
        return nullptr;
    return node;
}

demangle_node* parse_function_type(demangle_parse_state* state)
{
    const bool limited = (state->options & DEMANGLE_NO_DEPTH_LIMIT) == 0;
    if (limited) {
        if (state->function_nesting > DEMANGLE_MAX_FUNCTION_NESTING)
            return nullptr;
        // The counter must be lowered again on each path, so failures from here on set node to
        // null instead of returning early.
        ++state->function_nesting;
    }
    demangle_node* node = nullptr;
    if (parse_accept(state, 'F')) {
        // The optional Y, which marks extern "C" linkage, is consumed but leaves no trace in the
        // tree.
        parse_accept(state, 'Y');
        node = parse_bare_function_type(state, true);
        if (node)
            node = parse_ref_qualifier(state, node);
        if (!parse_accept(state, 'E'))
            node = nullptr;
    }
    if (limited)
        --state->function_nesting;
    return node;
}

demangle_node* parse_bare_function_type(demangle_parse_state* state, bool has_return_type)
{
    // A leading J says that a return type is present even when the caller did not expect one.
    if (parse_accept(state, 'J'))
        has_return_type = true;
    demangle_node* return_type = nullptr;
    if (has_return_type) {
        return_type = parse_type(state);
        if (!return_type)
            return nullptr;
    }
    demangle_node* parameters = parse_parameter_types(state);
    if (!parameters)
        return nullptr;
    return make_node(state, DN_FUNCTION_TYPE, return_type, parameters);
}

demangle_node* parse_parameter_types(demangle_parse_state* state)
{
    demangle_node* list = nullptr;
    demangle_node** tail = &list;
    for (;;) {
        const char c = parse_peek(state);
        // The list has no terminator of its own: it stops, without consuming anything, at the end
        // of input, at the enclosing E, or at the dot of a suffix.
        if (c == '\0' || c == 'E' || c == '.')
            break;
        // R or O directly before E is the function's ref-qualifier, as in "FvvRE", and is left for
        // parse_ref_qualifier. Before anything else it starts a reference type.
        if ((c == 'R' || c == 'O') && parse_peek_next(state) == 'E')
            break;
        demangle_node* type = parse_type(state);
        if (!type)
            return nullptr;
        *tail = make_node(state, DN_ARGUMENT_LIST, type, nullptr);
        if (!*tail)
            return nullptr;
        tail = &(*tail)->u.pair.right;
    }
    if (!list)
        return nullptr;
    // A lone void means no parameters. The list node is kept with a null left link, because a null
    // list would read as failure to callers. The kind is tested before u.builtin is read, since u
    // holds other data for other kinds.
    demangle_node* only = list->u.pair.left;
    if (!list->u.pair.right && only->kind == DN_BUILTIN_TYPE && only->u.builtin->style == LITERAL_VOID)
        list->u.pair.left = nullptr;
    return list;
}

demangle_node* parse_template_args(demangle_parse_state* state)
{
    if (parse_peek(state) != 'I' && parse_peek(state) != 'J')
        return nullptr;
    parse_advance(state, 1);
    return parse_template_args_to_end(state);
}

demangle_node* parse_template_args_to_end(demangle_parse_state* state)
{
    // An empty list such as "IE" still yields a node, with a null argument, so it can be told
    // apart from a failure.
    if (parse_accept(state, 'E'))
        return make_node(state, DN_TEMPLATE_ARGUMENT_LIST, nullptr, nullptr);
    // Names inside the arguments may replace last_name; restoring it after the list keeps the
    // enclosing name current for what follows.
    demangle_node* kept_last_name = state->last_name;
    demangle_node* list = nullptr;
    demangle_node** tail = &list;
    do {
        demangle_node* arg = parse_template_arg(state);
        if (!arg)
            return nullptr;
        *tail = make_node(state, DN_TEMPLATE_ARGUMENT_LIST, arg, nullptr);
        if (!*tail)
            return nullptr;
        tail = &(*tail)->u.pair.right;
    } while (!parse_accept(state, 'E'));
    state->last_name = kept_last_name;
    return list;
}

demangle_node* parse_template_arg(demangle_parse_state* state)
{
    const parse_recursion_guard guard(state);
    if (!guard.entered())
        return nullptr;
    switch (parse_peek(state)) {
    case 'X': {
        parse_advance(state, 1);
        demangle_node* expression = parse_expression(state);
        if (!expression || !parse_accept(state, 'E'))
            return nullptr;
        return expression;
    }
    case 'L':
        return parse_literal(state);
    // A pack becomes a single argument whose node is itself an argument list.
    case 'J':
        return parse_template_args(state);
    default:
        return parse_type(state);
    }
}

bool next_is_template_head_param(const demangle_parse_state* state)
{
    if (parse_peek(state) != 'T')
        return false;
    // The second letter separates a declaration such as "Ty" from a parameter reference such as
    // "T_" or "T0_".
    const char next = parse_peek_next(state);
    return next == 'y' || next == 'n' || next == 't' || next == 'p';
}

demangle_node* parse_template_head_param(demangle_parse_state* state)
{
    const parse_recursion_guard guard(state);
    if (!guard.entered())
        return nullptr;
    // Needed although parse_template_head has already tested this: the pack case below calls in
    // again without looking at what follows "Tp".
    if (!next_is_template_head_param(state))
        return nullptr;
    const char code = parse_peek_next(state);
    parse_advance(state, 2);
    switch (code) {
    case 'y':
        return make_node(state, DN_TEMPLATE_TYPE_PARM, nullptr, nullptr);
    case 'n':
        return make_node(state, DN_TEMPLATE_NON_TYPE_PARM, parse_type(state), nullptr);
    case 't': {
        // The nested head runs until no parameter code follows, and then needs its own E, as in
        // "TtTyE".
        demangle_node* head = parse_template_head(state);
        if (!head || !parse_accept(state, 'E'))
            return nullptr;
        return make_node(state, DN_TEMPLATE_TEMPLATE_PARM, head, nullptr);
    }
    default:
        // Only p is left here. It wraps the parameter that follows, so "TpTy" gives a pack node
        // over a type parameter.
        return make_node(state, DN_TEMPLATE_PACK_PARM, parse_template_head_param(state), nullptr);
    }
}
