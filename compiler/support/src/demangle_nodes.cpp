// Nodes of a demangling: taken in order from the parse's pool, built only
// when the children their kind needs are present.

#include "support/demangle.h"

namespace {

// Hands out tree nodes and decides whether a node may exist at all. make_node looks up which
// children a kind needs and refuses the node if one is missing, so a null from a failed parser
// travels up through nested calls without a test at each level. Pool nodes are not freed one by
// one; they go when the pool does. The fill functions apply the same kind of checks to a node that
// the caller supplies.
enum class required_children {
    both,
    left,
    right,
    none,
    own_constructor
};

// A new kind that is built by make_node has to be listed here; otherwise it falls to the default
// and make_node returns null for it.
required_children children_required(demangle_node_kind kind)
{
    switch (kind) {
    case DN_QUALIFIED_NAME:
    case DN_LOCAL_NAME:
    case DN_TYPED_NAME:
    case DN_TEMPLATE:
    case DN_CONSTRUCTION_VTABLE:
    case DN_VENDOR_TYPE_QUALIFIER:
    case DN_POINTER_TO_MEMBER:
    case DN_VECTOR_TYPE:
    case DN_UNARY:
    case DN_BINARY:
    case DN_OPERAND_PAIR:
    case DN_TERNARY:
    case DN_TERNARY_FIRST:
    case DN_LITERAL:
    case DN_NEGATIVE_LITERAL:
    case DN_VENDOR_EXPRESSION:
    case DN_COMPOUND_NAME:
    case DN_TAGGED_NAME:
    case DN_CLONE:
    case DN_MODULE_ENTITY:
        return required_children::both;
    case DN_VTABLE:
    case DN_VTT:
    case DN_TYPEINFO:
    case DN_TYPEINFO_NAME:
    case DN_TYPEINFO_FN:
    case DN_THUNK:
    case DN_VIRTUAL_THUNK:
    case DN_COVARIANT_THUNK:
    case DN_JAVA_CLASS:
    case DN_GUARD:
    case DN_TLS_INIT:
    case DN_TLS_WRAPPER:
    case DN_REFERENCE_TEMPORARY:
    case DN_HIDDEN_ALIAS:
    case DN_POINTER:
    case DN_REFERENCE:
    case DN_RVALUE_REFERENCE:
    case DN_COMPLEX:
    case DN_IMAGINARY:
    case DN_VENDOR_TYPE:
    case DN_TEMPLATE_PARAM_OBJECT:
    case DN_CAST:
    case DN_CONVERSION:
    case DN_NULLARY:
    case DN_TERNARY_SECOND:
    case DN_JAVA_RESOURCE:
    case DN_DECLTYPE:
    case DN_GLOBAL_CONSTRUCTORS:
    case DN_GLOBAL_DESTRUCTORS:
    case DN_TRANSACTION_CLONE:
    case DN_NON_TRANSACTION_CLONE:
    case DN_PACK_EXPANSION:
    case DN_STRUCTURED_BINDING:
    case DN_MODULE_INIT:
    case DN_TEMPLATE_HEAD:
    case DN_TEMPLATE_NON_TYPE_PARM:
    case DN_TEMPLATE_TEMPLATE_PARM:
    case DN_TEMPLATE_PACK_PARM:
        // The right child may be null or be linked later, as in the chain of structured bindings
        // or a new-expression without an initializer.
        return required_children::left;
    case DN_ARRAY_TYPE:
    case DN_INITIALIZER_LIST:
    case DN_MODULE_NAME:
    case DN_MODULE_PARTITION:
        // The left child is optional: an untyped braced list has no type, and the first part of a
        // module name has no parent.
        return required_children::right;
    case DN_RESTRICT:
    case DN_VOLATILE:
    case DN_CONST:
    case DN_RESTRICT_THIS:
    case DN_VOLATILE_THIS:
    case DN_CONST_THIS:
    case DN_REFERENCE_THIS:
    case DN_RVALUE_REFERENCE_THIS:
    case DN_FUNCTION_TYPE:
    case DN_ARGUMENT_LIST:
    case DN_TEMPLATE_ARGUMENT_LIST:
    case DN_TRANSACTION_SAFE:
    case DN_NOEXCEPT:
    case DN_THROW_SPEC:
    case DN_TEMPLATE_TYPE_PARM:
        // Qualifiers are built before the name they wrap is parsed and get their child afterwards;
        // a list node with two null children is an empty list.
        return required_children::none;
    default:
        // Kinds such as names, numbers and constructors store other union members than the pair,
        // so make_node must not build them.
        return required_children::own_constructor;
    }
}

bool children_present(required_children required, const demangle_node* left, const demangle_node* right)
{
    switch (required) {
    case required_children::both:
        return left && right;
    case required_children::left:
        return left != nullptr;
    case required_children::right:
        return right != nullptr;
    case required_children::none:
        return true;
    case required_children::own_constructor:
        break;
    }
    return false;
}

// Slots are handed out again after a retry or a rewind, so the counts must be reset. The union is
// left as it was, and whoever takes the node has to fill it.
void clear_counts(demangle_node* node, demangle_node_kind kind)
{
    node->kind = kind;
    node->printing = 0;
    node->visits = 0;
}

}  // namespace

// In these kinds the wrapped name is the left child; parse_encoding and has_return_type step
// through them on that basis.
bool is_member_function_qualifier(demangle_node_kind kind)
{
    switch (kind) {
    case DN_RESTRICT_THIS:
    case DN_VOLATILE_THIS:
    case DN_CONST_THIS:
    case DN_REFERENCE_THIS:
    case DN_RVALUE_REFERENCE_THIS:
    case DN_TRANSACTION_SAFE:
    case DN_NOEXCEPT:
    case DN_THROW_SPEC:
        return true;
    default:
        return false;
    }
}

// Returns 1 on success and 0, with the node untouched, on bad arguments. The text is not copied,
// so it has to outlive the node.
int fill_name_node(demangle_node* node, const char* text, int length)
{
    if (!node || !text || length <= 0)
        return 0;
    clear_counts(node, DN_NAME);
    node->u.name.text = text;
    node->u.name.length = length;
    return 1;
}

int fill_vendor_operator_node(demangle_node* node, int operand_count, demangle_node* name)
{
    if (!node || operand_count < 0 || !name)
        return 0;
    clear_counts(node, DN_VENDOR_OPERATOR);
    node->u.vendor_operator.operand_count = operand_count;
    node->u.vendor_operator.name = name;
    return 1;
}

// The range 1 to 5 leaves 0 free to mean "not one" in mangled_ctor_kind and mangled_dtor_kind.
static int fill_ctor_dtor_node(demangle_node* node, demangle_node_kind kind, int which, demangle_node* name)
{
    if (!node || which < 1 || which > 5 || !name)
        return 0;
    clear_counts(node, kind);
    node->u.ctor_dtor.kind = which;
    node->u.ctor_dtor.name = name;
    return 1;
}

int fill_ctor_node(demangle_node* node, int kind, demangle_node* name)
{
    return fill_ctor_dtor_node(node, DN_CTOR, kind, name);
}

int fill_dtor_node(demangle_node* node, int kind, demangle_node* name)
{
    return fill_ctor_dtor_node(node, DN_DTOR, kind, name);
}

// Leaves the tables unattached and does not set unresolved_mode; the caller supplies both before
// parsing. An input of 10 characters gets room for 20 nodes and 10 substitutions.
void init_parse_state(const char* input, unsigned options, std::size_t length, demangle_parse_state* state)
{
    state->start = input;
    state->end = input + length;
    state->options = options;
    state->cursor = input;
    state->pool = nullptr;
    state->next_node = 0;
    state->pool_capacity = static_cast<int>(2 * length);
    state->substitutions = nullptr;
    state->next_substitution = 0;
    state->substitution_capacity = static_cast<int>(length);
    state->last_name = nullptr;
    state->in_expression = false;
    state->in_conversion = false;
    state->function_nesting = 0;
    state->nodes_taken = 0;
    state->recursion_depth = 0;
}

// The next pool node, or null when the pool is full.
demangle_node* take_pool_node(demangle_parse_state* state, demangle_node_kind kind)
{
    // next_node can be moved back by parse_reference_temporary, but nodes_taken is not, so
    // repeated backtracking within one pass still runs into a limit.
    if (state->next_node >= state->pool_capacity || ++state->nodes_taken > DEMANGLE_MAX_NODES_TAKEN)
        return nullptr;
    demangle_node* node = &state->pool[state->next_node++];
    clear_counts(node, kind);
    return node;
}

demangle_node* make_node(demangle_parse_state* state, demangle_node_kind kind, demangle_node* left,
                         demangle_node* right)
{
    // Checked before a slot is taken, so a missing child uses up no pool space.
    if (!children_present(children_required(kind), left, right))
        return nullptr;
    demangle_node* node = take_pool_node(state, kind);
    if (!node)
        return nullptr;
    node->u.pair.left = left;
    node->u.pair.right = right;
    return node;
}

// Empty text gives null, which the parsers use to refuse an empty name or literal value. The node
// points into the input or at a constant string.
demangle_node* make_name_node(demangle_parse_state* state, const char* text, int length)
{
    if (!text || length <= 0)
        return nullptr;
    demangle_node* node = take_pool_node(state, DN_NAME);
    if (!node)
        return nullptr;
    node->u.name.text = text;
    node->u.name.length = length;
    return node;
}
