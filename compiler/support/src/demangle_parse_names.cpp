// Parsing of names, encodings and special names into demangle nodes.

#include <climits>
#include <cstdint>
#include <cstring>

#include "support/char_classes.h"
#include "support/demangle.h"

namespace {

// Parses what follows _Z: ordinary, nested and local names, the special names of tables, thunks
// and guards, and the function type behind a name. parse_mangled_name hands over to
// parse_encoding, which chooses between parse_special_name and parse_name; scopes are built up by
// parse_prefix. The readers share the cursor, the substitution table, whose order decides what a
// later S reference means, and last_name, from which constructors and destructors take their name.
// Failure is null or a negative number, and apart from parse_reference_temporary nothing moves the
// cursor back.
constexpr char kAnonymousPrefix[] = "_GLOBAL_";
constexpr int kAnonymousPrefixLength = sizeof kAnonymousPrefix - 1;
constexpr char kAnonymousNamespace[] = "(anonymous namespace)";

// Takes length characters at the cursor as a name that points into the input. A length beyond the
// remaining input is refused before the cursor moves.
demangle_node* make_identifier(demangle_parse_state* state, int length)
{
    const char* name = state->cursor;
    if (state->end - name < length)
        return nullptr;
    parse_advance(state, length);
    // In Java style one $ directly after a name is skipped; it is not counted in the length.
    if ((state->options & DEMANGLE_JAVA_STYLE) && parse_peek(state) == '$')
        parse_advance(state, 1);
    // The two extra characters keep the reads of s[0] and s[1] inside the name. _GLOBAL__N_1 has
    // 12 characters and _N after the prefix, so it is replaced by the fixed text.
    if (length >= kAnonymousPrefixLength + 2 && std::memcmp(name, kAnonymousPrefix, kAnonymousPrefixLength) == 0) {
        const char* s = name + kAnonymousPrefixLength;
        if ((s[0] == '.' || s[0] == '_' || s[0] == '$') && s[1] == 'N')
            return make_name_node(state, kAnonymousNamespace, sizeof kAnonymousNamespace - 1);
    }
    return make_name_node(state, name, length);
}

// The mangled form of a constructor or destructor has no name of its own, so the last source name
// read is used. Without one, as in a name that starts with C1, there is no node.
demangle_node* make_ctor_dtor(demangle_parse_state* state, demangle_node_kind kind, int which)
{
    if (!state->last_name)
        return nullptr;
    demangle_node* node = take_pool_node(state, kind);
    if (!node)
        return nullptr;
    node->u.ctor_dtor.kind = which;
    node->u.ctor_dtor.name = state->last_name;
    return node;
}

// Does not check sub, so callers pass a child they have already tested.
demangle_node* make_numbered(demangle_parse_state* state, demangle_node_kind kind, demangle_node* sub, int number)
{
    demangle_node* node = take_pool_node(state, kind);
    if (!node)
        return nullptr;
    node->u.numbered.sub = sub;
    node->u.numbered.number = number;
    return node;
}

demangle_node* make_std_abbreviation(demangle_parse_state* state, const char* text, int length)
{
    demangle_node* node = take_pool_node(state, DN_STD_ABBREVIATION);
    if (!node)
        return nullptr;
    node->u.name.text = text;
    node->u.name.length = length;
    return node;
}

// C1-C5, CI1-CI5 with the inherited-from type, D0, D1, D2, D4, D5.
demangle_node* parse_ctor_dtor_name(demangle_parse_state* state)
{
    if (parse_peek(state) == 'C') {
        const bool inheriting = parse_peek_next(state) == 'I';
        // Stepping over the C puts the digit of CI1 where C1 has it, so the code below serves both
        // forms.
        if (inheriting)
            parse_advance(state, 1);
        const char which = parse_peek_next(state);
        if (which < '1' || which > '5')
            return nullptr;
        parse_advance(state, 2);
        // The inherited-from type has to be read to get past it, but its node is not stored.
        if (inheriting && !parse_type(state))
            return nullptr;
        return make_ctor_dtor(state, DN_CTOR, which - '0');
    }
    if (parse_peek(state) != 'D')
        return nullptr;
    // D0, D1 and D2 become kinds 1, 2 and 3 because 0 means "no destructor" to callers; D4 and D5
    // keep their digit and D3 is refused.
    int which = 0;
    switch (parse_peek_next(state)) {
    case '0':
        which = 1;
        break;
    case '1':
        which = 2;
        break;
    case '2':
        which = 3;
        break;
    case '4':
        which = 4;
        break;
    case '5':
        which = 5;
        break;
    default:
        return nullptr;
    }
    parse_advance(state, 2);
    return make_ctor_dtor(state, DN_DTOR, which);
}

// DC <source-name>+ E
demangle_node* parse_structured_binding(demangle_parse_state* state)
{
    parse_advance(state, 2);
    demangle_node* first = nullptr;
    demangle_node* previous = nullptr;
    // At least one name is required. A missing name or the end of the input makes
    // parse_source_name fail, which ends the loop.
    do {
        demangle_node* next = make_node(state, DN_STRUCTURED_BINDING, parse_source_name(state), nullptr);
        if (!next)
            return nullptr;
        // The names form a chain through their right children, which this kind may have null at
        // the end.
        if (previous)
            previous->u.pair.right = next;
        else
            first = next;
        previous = next;
    } while (parse_peek(state) != 'E');
    parse_advance(state, 1);
    return first;
}

// Ul [template-head] <parameter types> E <discriminator>
demangle_node* parse_lambda(demangle_parse_state* state)
{
    parse_advance(state, 2);
    demangle_node* head = nullptr;
    if (next_is_template_head_param(state)) {
        head = parse_template_head(state);
        if (!head)
            return nullptr;
    }
    demangle_node* parameters = parse_parameter_types(state);
    if (!parameters || !parse_accept(state, 'E'))
        return nullptr;
    const int number = parse_compact_number(state);
    if (number < 0)
        return nullptr;
    // A template head carries the parameter list on its right, and the lambda then points at the
    // head; without a head it points at the parameters directly.
    if (head)
        head->u.pair.right = parameters;
    return make_numbered(state, DN_LAMBDA, head ? head : parameters, number);
}

// _ gives number 0 and 0_ gives 1. The node enters the substitution table here, before the caller
// goes on, so it counts in the numbering of later S references.
demangle_node* parse_unnamed_type(demangle_parse_state* state)
{
    parse_advance(state, 2);
    const int number = parse_compact_number(state);
    if (number < 0)
        return nullptr;
    demangle_node* node = take_pool_node(state, DN_UNNAMED_TYPE);
    if (!node)
        return nullptr;
    node->u.number = number;
    if (!add_substitution(state, node))
        return nullptr;
    return node;
}

// Wraps the node once for each B tag. The tag is read as a source name and would replace
// last_name, so the old value is restored: in 3FooB3tagC1 the constructor must be called Foo.
demangle_node* parse_abi_tags(demangle_parse_state* state, demangle_node* node)
{
    demangle_node* kept_last_name = state->last_name;
    while (node && parse_accept(state, 'B'))
        node = make_node(state, DN_TAGGED_NAME, node, parse_source_name(state));
    state->last_name = kept_last_name;
    return node;
}

demangle_node* parse_operator_as_name(demangle_parse_state* state)
{
    const bool was_expression = state->in_expression;
    if (parse_peek(state) == 'o' && parse_peek_next(state) == 'n') {
        parse_advance(state, 2);
        // Behind on, a cv names a conversion function even within an expression, so the flag is
        // cleared for this one operator and then restored.
        state->in_expression = false;
    }
    demangle_node* node = parse_operator_name(state);
    state->in_expression = was_expression;
    // A literal operator is followed by its suffix, which becomes the operand of a unary node.
    if (is_operator_code(node, "li"))
        node = make_node(state, DN_UNARY, node, parse_source_name(state));
    return node;
}

// Reads N, qualifiers, the scopes and name, then E. The qualifiers come first in the text but wrap
// the name in the tree, so they are built with an empty child that is filled once the name is
// known.
demangle_node* parse_nested_name(demangle_parse_state* state)
{
    if (!parse_accept(state, 'N'))
        return nullptr;
    demangle_node* result = nullptr;
    // slot is the place where the name belongs: result itself without qualifiers, else the empty
    // child of the innermost one.
    demangle_node** slot = parse_cv_qualifiers(state, &result, true);
    if (!slot)
        return nullptr;
    demangle_node* ref_qualifier = parse_ref_qualifier(state, nullptr);
    *slot = parse_prefix(state, true);
    if (!*slot)
        return nullptr;
    if (ref_qualifier) {
        // The reference qualifier ends up outermost: NKR3foo3barE gives a reference node around a
        // const node around foo::bar.
        ref_qualifier->u.pair.left = result;
        result = ref_qualifier;
    }
    if (!parse_accept(state, 'E'))
        return nullptr;
    return result;
}

// Reads Z, the enclosing function's encoding, E, and then the entity inside it: a string literal,
// or a name that may belong to a default argument.
demangle_node* parse_local_name(demangle_parse_state* state)
{
    if (!parse_accept(state, 'Z'))
        return nullptr;
    demangle_node* function = parse_encoding(state, false);
    if (!function || !parse_accept(state, 'E'))
        return nullptr;
    demangle_node* entity = nullptr;
    if (parse_accept(state, 's')) {
        if (!parse_discriminator(state))
            return nullptr;
        // Static because the node keeps a pointer to the text after this function returns.
        static constexpr char kStringLiteral[] = "string literal";
        entity = make_name_node(state, kStringLiteral, sizeof kStringLiteral - 1);
    } else {
        // -1 stands for "no default argument", since 0 is a valid number there: d_ gives 0 and d0_
        // gives 1.
        int default_argument = -1;
        if (parse_accept(state, 'd')) {
            default_argument = parse_compact_number(state);
            if (default_argument < 0)
                return nullptr;
        }
        entity = parse_name(state);
        // Lambdas and unnamed types carry their own number, so no discriminator is looked for
        // after them.
        if (entity && entity->kind != DN_LAMBDA && entity->kind != DN_UNNAMED_TYPE && !parse_discriminator(state))
            return nullptr;
        if (entity && default_argument >= 0)
            entity = make_numbered(state, DN_DEFAULT_ARGUMENT, entity, default_argument);
    }
    if (!entity)
        return nullptr;
    // The left child of a function type is its return type; it is removed so that the enclosing
    // function is shown without one. The right child can be read without a test because a typed
    // name is not built without both children.
    if (function->kind == DN_TYPED_NAME && function->u.pair.right->kind == DN_FUNCTION_TYPE)
        function->u.pair.right->u.pair.left = nullptr;
    return make_node(state, DN_LOCAL_NAME, function, entity);
}

// Through qualified and local names to the name that ends them.
bool is_ctor_dtor_or_conversion(const demangle_node* node)
{
    while (node && (node->kind == DN_QUALIFIED_NAME || node->kind == DN_LOCAL_NAME))
        node = node->u.pair.right;
    return node && (node->kind == DN_CTOR || node->kind == DN_DTOR || node->kind == DN_CONVERSION);
}

// The mangling gives a return type for template functions, but not for constructors, destructors
// or conversions. In _Z1fIiEvT_ the name is a template, so v is the return type and T_ the
// parameter; in _Z1fv the v is the parameter list.
bool has_return_type(const demangle_node* node)
{
    while (node) {
        if (node->kind == DN_LOCAL_NAME)
            node = node->u.pair.right;
        else if (is_member_function_qualifier(node->kind))
            node = node->u.pair.left;
        else
            return node->kind == DN_TEMPLATE && !is_ctor_dtor_or_conversion(node->u.pair.left);
    }
    return false;
}

// .<lower, digit or _>[lower, digit, _]* (.<digits>)*
demangle_node* parse_clone_suffix(demangle_parse_state* state, demangle_node* encoding)
{
    const char* suffix = state->cursor;
    const char* end = state->end;
    const char* p = suffix;
    auto clone_char = [](char c) { return is_lower_letter(c) || is_digit_char(c) || c == '_'; };
    // The first segment may hold letters and the following ones are numbers, so .constprop.0 makes
    // one node, while .isra.0.constprop.1 takes two calls. The dots stay in the text.
    if (end - p >= 2 && p[0] == '.' && clone_char(p[1])) {
        p += 2;
        while (p < end && clone_char(*p))
            ++p;
    }
    while (end - p >= 2 && p[0] == '.' && is_digit_char(p[1])) {
        p += 2;
        while (p < end && is_digit_char(*p))
            ++p;
    }
    state->cursor = p;
    return make_node(state, DN_CLONE, encoding, make_name_node(state, suffix, static_cast<int>(p - suffix)));
}

// Guards the calls of parse_clone_suffix and accepts the same first two characters. At least those
// two are then consumed, which keeps the loop in parse_mangled_name moving.
bool next_starts_clone_suffix(const demangle_parse_state* state)
{
    const char next = parse_peek_next(state);
    return parse_peek(state) == '.' && (is_lower_letter(next) || is_digit_char(next) || next == '_');
}

// Gr <number> _ <characters>, with $S, $_ and $$ escapes.
demangle_node* parse_java_resource(demangle_parse_state* state)
{
    int remaining = parse_number(state);
    if (remaining <= 1 || !parse_accept(state, '_'))
        return nullptr;
    // The length counts the underscore just read. Gr9_foo$Sbar leaves 8 characters: foo takes 3,
    // $S takes 2 and bar takes 3, which gives foo/bar.
    --remaining;
    demangle_node* result = nullptr;
    while (remaining > 0) {
        demangle_node* piece = nullptr;
        if (parse_peek(state) == '$') {
            char c = 0;
            switch (parse_peek_next(state)) {
            case 'S':
                c = '/';
                break;
            case '_':
                c = '.';
                break;
            case '$':
                c = '$';
                break;
            default:
                return nullptr;
            }
            parse_advance(state, 2);
            remaining -= 2;
            piece = take_pool_node(state, DN_CHARACTER);
            if (piece)
                piece->u.character = static_cast<unsigned char>(c);
        } else {
            const char* run = state->cursor;
            int length = 0;
            while (length < remaining && run + length < state->end && run[length] != '$')
                ++length;
            // The input ended before the announced length; without this test the loop would make
            // no progress.
            if (length == 0)
                return nullptr;
            parse_advance(state, length);
            remaining -= length;
            piece = make_name_node(state, run, length);
        }
        if (!piece)
            return nullptr;
        // Pieces are joined to the left, so the first piece lies deepest in the tree.
        result = result ? make_node(state, DN_COMPOUND_NAME, result, piece) : piece;
        if (!result)
            return nullptr;
    }
    return make_node(state, DN_JAVA_RESOURCE, result, nullptr);
}

// Reads the operand that belongs to the letter after T: a type, a name, a template argument or a
// whole encoding. A failed operand makes make_node return null.
demangle_node* parse_type_special(demangle_parse_state* state, char code)
{
    switch (code) {
    case 'V':
        return make_node(state, DN_VTABLE, parse_type(state), nullptr);
    case 'T':
        return make_node(state, DN_VTT, parse_type(state), nullptr);
    case 'I':
        return make_node(state, DN_TYPEINFO, parse_type(state), nullptr);
    case 'S':
        return make_node(state, DN_TYPEINFO_NAME, parse_type(state), nullptr);
    case 'F':
        return make_node(state, DN_TYPEINFO_FN, parse_type(state), nullptr);
    case 'J':
        return make_node(state, DN_JAVA_CLASS, parse_type(state), nullptr);
    case 'H':
        return make_node(state, DN_TLS_INIT, parse_name(state), nullptr);
    case 'W':
        return make_node(state, DN_TLS_WRAPPER, parse_name(state), nullptr);
    case 'A':
        return make_node(state, DN_TEMPLATE_PARAM_OBJECT, parse_template_arg(state), nullptr);
    case 'h':
        // The offset is checked for form and dropped; the thunk node holds the target function
        // alone.
        if (!parse_call_offset(state, 'h'))
            return nullptr;
        return make_node(state, DN_THUNK, parse_encoding(state, false), nullptr);
    case 'v':
        if (!parse_call_offset(state, 'v'))
            return nullptr;
        return make_node(state, DN_VIRTUAL_THUNK, parse_encoding(state, false), nullptr);
    case 'c':
        // There are two offsets here, and passing '\0' makes parse_call_offset read the kind
        // letter of each from the input.
        if (!parse_call_offset(state, '\0') || !parse_call_offset(state, '\0'))
            return nullptr;
        return make_node(state, DN_COVARIANT_THUNK, parse_encoding(state, false), nullptr);
    case 'C': {
        demangle_node* derived = parse_type(state);
        if (parse_number(state) < 0 || !parse_accept(state, '_'))
            return nullptr;
        demangle_node* base = parse_type(state);
        // The text gives the derived type first, but the node has the base on the left and the
        // derived type on the right. A failed derived type is caught here.
        return make_node(state, DN_CONSTRUCTION_VTABLE, base, derived);
    }
    default:
        return nullptr;
    }
}

// GR <name> [<seq-id>] _ numbers the temporaries of one name from 0. The
// name ends before the last '_' of the input, so that a discriminator of a
// local name or a local-linkage name is not mistaken for the sequence
// number. The older form has a plain number and no closing '_'.
demangle_node* parse_reference_temporary(demangle_parse_state* state)
{
    const char* start = state->cursor;
    const char* end = state->end;
    // Saved so that a failed first attempt can be undone. Substitutions left over from it would
    // shift the numbers that later S references use.
    const int next_node = state->next_node;
    const int next_substitution = state->next_substitution;
    demangle_node* last_name = state->last_name;
    const char* closing = end;
    while (closing > start && closing[-1] != '_')
        --closing;
    if (closing > start) {
        // Hides the last underscore from parse_name. In GRZ1fvE1x_0_ the name then takes _0 as its
        // discriminator, and the remaining _ is read as sequence number 0.
        state->end = closing - 1;
        demangle_node* name = parse_name(state);
        // Restored before the number is read, because parse_seq_id needs to see the closing
        // underscore.
        state->end = end;
        const std::int64_t number = name ? parse_seq_id(state) : -1;
        if (number >= 0 && number <= INT_MAX)
            return make_node(state, DN_REFERENCE_TEMPORARY, name, make_number_node(state, number));
        state->cursor = start;
        state->next_node = next_node;
        state->next_substitution = next_substitution;
        state->last_name = last_name;
    }
    // The older form: GR1x0 has no underscore, so x is read and then the plain number 0. The name
    // has its own statement because the order in which call arguments are evaluated is not fixed,
    // and it has to be consumed before the number.
    demangle_node* name = parse_name(state);
    return make_node(state, DN_REFERENCE_TEMPORARY, name, make_number_node(state, parse_number(state)));
}

demangle_node* parse_guard_special(demangle_parse_state* state, char code)
{
    switch (code) {
    case 'V':
        return make_node(state, DN_GUARD, parse_name(state), nullptr);
    case 'R':
        return parse_reference_temporary(state);
    case 'A':
        return make_node(state, DN_HIDDEN_ALIAS, parse_encoding(state, false), nullptr);
    case 'T':
        if (parse_accept(state, 'n'))
            return make_node(state, DN_NON_TRANSACTION_CLONE, parse_encoding(state, false), nullptr);
        // After GT, n selects the non-transaction clone; whatever other letter stands there is
        // skipped and taken as the transaction clone.
        parse_advance(state, 1);
        return make_node(state, DN_TRANSACTION_CLONE, parse_encoding(state, false), nullptr);
    case 'r':
        return parse_java_resource(state);
    case 'I': {
        demangle_node* module = nullptr;
        // parse_module_name succeeds without reading anything if no W follows, hence the separate
        // test for a null module.
        if (!parse_module_name(state, &module) || !module)
            return nullptr;
        return make_node(state, DN_MODULE_INIT, module, nullptr);
    }
    default:
        return nullptr;
    }
}

}  // namespace

// Reads an optional n for minus and then decimal digits. Without digits the result is 0 and
// nothing but a possible n is consumed. Overflow gives -1, which callers cannot tell from n1;
// those that need a count or length refuse negative values.
int parse_number(demangle_parse_state* state)
{
    const bool negative = parse_accept(state, 'n');
    int value = 0;
    while (is_digit_char(parse_peek(state))) {
        const int digit = parse_peek(state) - '0';
        // Tests before multiplying, so the int cannot overflow: at 214748364 a digit 7 still fits
        // and gives INT_MAX, while an 8 is refused.
        if (value > (INT_MAX - digit) / 10)
            return -1;
        value = value * 10 + digit;
        parse_advance(state, 1);
    }
    return negative ? -value : value;
}

// Reads base 36 digits, 0-9 then A-Z, up to an underscore. The empty form is 0 and the others are
// shifted by one: _ is 0, 0_ is 1, Z_ is 36 and 10_ is 37. Other characters, including the end of
// the input, give -1.
std::int64_t parse_seq_id(demangle_parse_state* state)
{
    std::int64_t id = 0;
    const bool empty = parse_peek(state) == '_';
    for (char c = parse_peek(state); c != '_'; c = parse_peek(state)) {
        if (is_digit_char(c))
            id = id * 36 + (c - '0');
        else if (is_upper_letter(c))
            id = id * 36 + (c - 'A' + 10);
        else
            return -1;
        // Tested after each digit, so the 64-bit value stays far from overflowing.
        if (id > UINT32_MAX)
            return -1;
        parse_advance(state, 1);
    }
    parse_advance(state, 1);
    return empty ? 0 : id + 1;
}

// The decimal counterpart of parse_seq_id: _ is 0, 0_ is 1, 5_ is 6. -1 means failure.
int parse_compact_number(demangle_parse_state* state)
{
    int number = 0;
    // parse_number would accept n0 as 0, so the sign is refused up front.
    if (parse_peek(state) == 'n')
        return -1;
    if (parse_peek(state) != '_') {
        number = parse_number(state);
        if (number < 0 || number == INT_MAX)
            return -1;
        ++number;
    }
    if (!parse_accept(state, '_'))
        return -1;
    return number;
}

// The position in the table is the number a later S reference uses, so candidates have to be added
// once and in input order. A null node is refused, which lets callers pass on an unchecked parse
// result; a full table fails the parse too.
bool add_substitution(demangle_parse_state* state, demangle_node* node)
{
    if (!node || state->next_substitution >= state->substitution_capacity)
        return false;
    state->substitutions[state->next_substitution++] = node;
    return true;
}

demangle_node* make_number_node(demangle_parse_state* state, std::int64_t number)
{
    demangle_node* node = take_pool_node(state, DN_NUMBER);
    if (node)
        node->u.number = number;
    return node;
}

demangle_node* parse_source_name(demangle_parse_state* state)
{
    const int length = parse_number(state);
    // Covers a missing number, a negative one and one that overflowed.
    if (length <= 0)
        return nullptr;
    demangle_node* name = make_identifier(state, length);
    // Remembered for a constructor or destructor that may follow. A failed identifier clears it.
    state->last_name = name;
    return name;
}

// Resolves S_ to table entry 0, S0_ to entry 1 and so on, or a letter to a standard abbreviation.
// The returned node may be shared with other places in the tree.
demangle_node* parse_substitution(demangle_parse_state* state, bool in_prefix)
{
    if (!parse_accept(state, 'S'))
        return nullptr;
    char c = parse_peek(state);
    if (c == '_' || is_digit_char(c) || is_upper_letter(c)) {
        const std::int64_t id = parse_seq_id(state);
        // A reference may point only to entries added so far.
        if (id < 0 || id >= state->next_substitution)
            return nullptr;
        return state->substitutions[id];
    }
    const std_abbreviation_info* row = find_std_abbreviation(c);
    if (!row)
        return nullptr;
    parse_advance(state, 1);
    bool full = (state->options & DEMANGLE_FULL_STD_NAMES) != 0;
    // Before a constructor or destructor the full name is used whatever the options say.
    if (in_prefix && (parse_peek(state) == 'C' || parse_peek(state) == 'D'))
        full = true;
    // The abbreviated class name does not appear in the input, so the row supplies the name that a
    // following constructor or destructor takes.
    if (row->last_name) {
        state->last_name = make_name_node(state, row->last_name, row->last_name_length);
        if (!state->last_name)
            return nullptr;
    }
    demangle_node* node = full ? make_std_abbreviation(state, row->full_text, row->full_length)
                               : make_std_abbreviation(state, row->short_text, row->short_length);
    // An abbreviation itself is not entered in the table, but its tagged form is a new candidate.
    if (node && parse_peek(state) == 'B') {
        node = parse_abi_tags(state, node);
        if (!add_substitution(state, node))
            return nullptr;
    }
    return node;
}

// Extends *module by one node per W part: W3fooW3bar gives bar with foo as its left child, and
// both stages become substitutions. With no W it returns true and leaves *module as the caller set
// it.
bool parse_module_name(demangle_parse_state* state, demangle_node** module)
{
    while (parse_accept(state, 'W')) {
        const demangle_node_kind kind = parse_accept(state, 'P') ? DN_MODULE_PARTITION : DN_MODULE_NAME;
        *module = make_node(state, kind, *module, parse_source_name(state));
        if (!add_substitution(state, *module))
            return false;
    }
    return true;
}

demangle_node* parse_template_param(demangle_parse_state* state)
{
    if (!parse_accept(state, 'T'))
        return nullptr;
    const int index = parse_compact_number(state);
    if (index < 0)
        return nullptr;
    demangle_node* node = take_pool_node(state, DN_TEMPLATE_PARAM);
    if (node)
        node->u.number = index;
    return node;
}

// Checks the form h number _ or v number _ number _ and keeps none of the numbers. With kind '\0'
// the letter is read from the input first.
bool parse_call_offset(demangle_parse_state* state, char kind)
{
    if (kind == '\0') {
        kind = parse_peek(state);
        parse_advance(state, 1);
    }
    if (kind == 'h') {
        parse_number(state);
    } else if (kind == 'v') {
        parse_number(state);
        if (!parse_accept(state, '_'))
            return false;
        parse_number(state);
    } else {
        return false;
    }
    return parse_accept(state, '_');
}

// Returns inner unchanged if no R or O follows. inner may be null; parse_nested_name fills the
// child in later.
demangle_node* parse_ref_qualifier(demangle_parse_state* state, demangle_node* inner)
{
    const char c = parse_peek(state);
    if (c != 'R' && c != 'O')
        return inner;
    parse_advance(state, 1);
    return make_node(state, c == 'R' ? DN_REFERENCE_THIS : DN_RVALUE_REFERENCE_THIS, inner, nullptr);
}

// An absent discriminator is fine and returns true. The accepted forms are like _5 and __12_, with
// the closing underscore required just for two underscores and a value of 10 or more. The number
// is not kept.
bool parse_discriminator(demangle_parse_state* state)
{
    if (!parse_accept(state, '_'))
        return true;
    const bool two_underscores = parse_accept(state, '_');
    if (!is_digit_char(parse_peek(state)))
        return false;
    const int number = parse_number(state);
    if (number < 0)
        return false;
    if (two_underscores && number >= 10)
        return parse_accept(state, '_');
    return true;
}

// Reads one name component, chosen by its first letters, and wraps it from the inside out: module,
// then tags, then scope. A null scope or module means there is none. An unknown start gives null.
demangle_node* parse_unqualified_name(demangle_parse_state* state, demangle_node* scope, demangle_node* module)
{
    if (!parse_module_name(state, &module))
        return nullptr;
    const char c = parse_peek(state);
    const char next = parse_peek_next(state);
    demangle_node* name = nullptr;
    if (is_digit_char(c)) {
        name = parse_source_name(state);
    } else if (is_lower_letter(c)) {
        // Must come before the single-letter test below, which would take DC for a destructor.
        name = parse_operator_as_name(state);
    } else if (c == 'D' && next == 'C') {
        name = parse_structured_binding(state);
    } else if (c == 'C' || c == 'D') {
        name = parse_ctor_dtor_name(state);
    } else if (c == 'L') {
        parse_advance(state, 1);
        name = parse_source_name(state);
        if (name && !parse_discriminator(state))
            return nullptr;
    } else if (c == 'U' && next == 'l') {
        name = parse_lambda(state);
    } else if (c == 'U' && next == 't') {
        name = parse_unnamed_type(state);
    }
    if (!name)
        return nullptr;
    if (module)
        name = make_node(state, DN_MODULE_ENTITY, name, module);
    if (parse_peek(state) == 'B')
        name = parse_abi_tags(state, name);
    if (scope)
        name = make_node(state, DN_QUALIFIED_NAME, scope, name);
    return name;
}

// Collects scopes from left to right, each new component taking the prefix so far as its scope,
// and returns with the closing E still unread. In 3foo3barE, foo enters the substitution table but
// the complete foo::bar does not. The end of the input before E is a failure.
demangle_node* parse_prefix(demangle_parse_state* state, bool substitutable)
{
    demangle_node* prefix = nullptr;
    for (;;) {
        const char c = parse_peek(state);
        const char next = parse_peek_next(state);
        if (c == '\0')
            return nullptr;
        // A decltype can only start a prefix. It is tested first because parse_unqualified_name
        // would read D as a destructor.
        if (c == 'D' && (next == 'T' || next == 't')) {
            if (prefix)
                return nullptr;
            prefix = parse_type(state);
        } else if (c == 'I') {
            if (!prefix)
                return nullptr;
            prefix = make_node(state, DN_TEMPLATE, prefix, parse_template_args(state));
        } else if (c == 'T') {
            if (prefix)
                return nullptr;
            prefix = parse_template_param(state);
        } else if (c == 'M') {
            // M adds no component, so the loop continues without entering the prefix in the table
            // a second time.
            parse_advance(state, 1);
            continue;
        } else {
            demangle_node* module = nullptr;
            if (c == 'S') {
                module = parse_substitution(state, true);
                if (!module)
                    return nullptr;
                // A module taken from the table qualifies the next component. Other substitutions
                // are the prefix itself and must come first; they skip the table because they are
                // not new candidates.
                if (module->kind != DN_MODULE_NAME && module->kind != DN_MODULE_PARTITION) {
                    if (prefix)
                        return nullptr;
                    prefix = module;
                    continue;
                }
            }
            prefix = parse_unqualified_name(state, prefix, module);
        }
        if (!prefix)
            return nullptr;
        if (parse_peek(state) == 'E')
            return prefix;
        // The order of these entries fixes the numbering of later references.
        // parse_unresolved_name passes false and so adds none of its prefixes.
        if (substitutable && !add_substitution(state, prefix))
            return nullptr;
    }
}

demangle_node* parse_name(demangle_parse_state* state)
{
    demangle_node* name = nullptr;
    demangle_node* module = nullptr;
    bool substituted = false;
    switch (parse_peek(state)) {
    case 'N':
        return parse_nested_name(state);
    case 'Z':
        return parse_local_name(state);
    case 'U':
        return parse_unqualified_name(state, nullptr, nullptr);
    case 'S':
        // St is read here as a scope for the name behind it, so St6vector becomes std::vector.
        if (parse_peek_next(state) == 't') {
            parse_advance(state, 2);
            name = make_name_node(state, "std", 3);
            if (!name)
                return nullptr;
        }
        if (parse_peek(state) == 'S') {
            module = parse_substitution(state, false);
            if (!module)
                return nullptr;
            if (module->kind != DN_MODULE_NAME && module->kind != DN_MODULE_PARTITION) {
                // After St a substitution can only be a module; another kind would leave two
                // scopes for one name.
                if (name)
                    return nullptr;
                substituted = true;
                name = module;
                module = nullptr;
            }
        }
        break;
    default:
        break;
    }
    if (!substituted)
        name = parse_unqualified_name(state, name, module);
    if (parse_peek(state) == 'I') {
        // The template's name without its arguments is a candidate, unless it came out of the
        // table and has its number already.
        if (!substituted && !add_substitution(state, name))
            return nullptr;
        name = make_node(state, DN_TEMPLATE, name, parse_template_args(state));
    }
    return name;
}

demangle_node* parse_encoding(demangle_parse_state* state, bool top_level)
{
    const parse_recursion_guard guard(state);
    if (!guard.entered())
        return nullptr;
    const char c = parse_peek(state);
    if (c == 'G' || c == 'T')
        return parse_special_name(state);
    demangle_node* name = parse_name(state);
    if (!name)
        return nullptr;
    // Without parameters the result is the bare name: qualifiers of the member function are peeled
    // off and the parameter types stay unread, which is why the callback skips its check for
    // trailing text in that case.
    if (top_level && !(state->options & DEMANGLE_SHOW_PARAMETERS)) {
        while (name && is_member_function_qualifier(name->kind))
            name = name->u.pair.left;
        if (name && name->kind == DN_LOCAL_NAME) {
            // A reference, so the loop takes the qualifiers out of the local name node itself.
            demangle_node*& entity = name->u.pair.right;
            while (entity && is_member_function_qualifier(entity->kind))
                entity = entity->u.pair.left;
            if (!entity)
                return nullptr;
        }
        return name;
    }
    // A variable's name may be followed directly by a clone suffix.
    if (parse_peek(state) == '\0' || parse_peek(state) == 'E' || (top_level && next_starts_clone_suffix(state)))
        return name;
    demangle_node* type = parse_bare_function_type(state, has_return_type(name));
    if (!type)
        return nullptr;
    // A function inside another one that is not at the top level is shown without its return type.
    if (!top_level && name->kind == DN_LOCAL_NAME && type->kind == DN_FUNCTION_TYPE)
        type->u.pair.left = nullptr;
    return make_node(state, DN_TYPED_NAME, name, type);
}

demangle_node* parse_special_name(demangle_parse_state* state)
{
    const char group = parse_peek(state);
    const char code = parse_peek_next(state);
    if (group != 'T' && group != 'G')
        return nullptr;
    parse_advance(state, 2);
    return group == 'T' ? parse_type_special(state, code) : parse_guard_special(state, code);
}

// At the top level the underscore is required; within literals both _Z and Z are accepted.
demangle_node* parse_mangled_name(demangle_parse_state* state, bool top_level)
{
    if (!parse_accept(state, '_') && top_level)
        return nullptr;
    if (!parse_accept(state, 'Z'))
        return nullptr;
    demangle_node* encoding = parse_encoding(state, top_level);
    if (top_level && (state->options & DEMANGLE_SHOW_PARAMETERS)) {
        // Each suffix wraps the node made so far, so the last one ends up outermost. This runs
        // just with parameters shown, since otherwise the unread parameter types stand before the
        // suffix.
        while (encoding && next_starts_clone_suffix(state))
            encoding = parse_clone_suffix(state, encoding);
    }
    return encoding;
}
