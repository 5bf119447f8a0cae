// Printing of a demangled tree: the staging buffer, the dispatch by node
// kind and the print entries.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "support/char_classes.h"
#include "support/demangle.h"

namespace {

// Output beyond this size means a tree whose substitutions multiply
// without end; printing stops with an error.
constexpr std::size_t kMaxOutput = std::size_t{1} << 20;
// Saved scopes and copied frames kept on the stack; more come from the heap.
constexpr int kStackScopes = 64;
constexpr int kStackFrames = 512;

// Java names spell bytes as __U<hex>_.
void emit_java_identifier(demangle_print_state* ps, const char* text, int length)
{
    const char* end = text + length;
    for (const char* p = text; p < end; ++p) {
        // The test end - p > 3 keeps the three index reads inside the name and leaves room for one
        // more character. An escape such as __U41_ becomes the single byte 0x41, 'A'. Anything
        // that fails the later checks falls through and is copied one character at a time,
        // starting with this underscore.
        if (end - p > 3 && p[0] == '_' && p[1] == '_' && p[2] == 'U') {
            unsigned value = 0;
            const char* q = p + 3;
            for (; q < end && hex_digit_p(static_cast<unsigned char>(*q)); ++q) {
                // Accumulation stops once value reaches 256, so a long run of hex digits cannot
                // overflow it, while q still moves past the whole run. For __U100_ the value goes
                // 1, 16, 256 and is then rejected below, so the name prints as it was spelled.
                if (value < 256)
                    value = value * 16 + hex_value(static_cast<unsigned char>(*q));
            }
            // An escape needs at least one digit, a closing underscore and a value that fits in a
            // byte. Setting p to the closing underscore lets the loop's own increment step over
            // it.
            if (q < end && *q == '_' && q > p + 3 && value < 256) {
                emit_char(ps, static_cast<char>(value));
                p = q;
                continue;
            }
        }
        emit_char(ps, *p);
    }
}

// Covers the kinds that print as fixed words followed by their left child. A null result tells
// print_node_body to go on to its switch, which is also where kinds that need two children, such
// as DN_CONSTRUCTION_VTABLE, are handled.
const char* special_name_prefix(demangle_node_kind kind)
{
    switch (kind) {
    case DN_VTABLE:
        return "vtable for ";
    case DN_VTT:
        return "VTT for ";
    case DN_TYPEINFO:
        return "typeinfo for ";
    case DN_TYPEINFO_NAME:
        return "typeinfo name for ";
    case DN_TYPEINFO_FN:
        return "typeinfo fn for ";
    case DN_THUNK:
        return "non-virtual thunk to ";
    case DN_VIRTUAL_THUNK:
        return "virtual thunk to ";
    case DN_COVARIANT_THUNK:
        return "covariant return thunk to ";
    case DN_JAVA_CLASS:
        return "java Class for ";
    case DN_GUARD:
        return "guard variable for ";
    case DN_TLS_INIT:
        return "TLS init function for ";
    case DN_TLS_WRAPPER:
        return "TLS wrapper function for ";
    case DN_HIDDEN_ALIAS:
        return "hidden alias for ";
    case DN_TRANSACTION_CLONE:
        return "transaction clone for ";
    case DN_NON_TRANSACTION_CLONE:
        return "non-transaction clone for ";
    case DN_GLOBAL_CONSTRUCTORS:
        return "global constructors keyed to ";
    case DN_GLOBAL_DESTRUCTORS:
        return "global destructors keyed to ";
    case DN_TEMPLATE_PARAM_OBJECT:
        return "template parameter object for ";
    case DN_MODULE_INIT:
        return "initializer for module ";
    case DN_JAVA_RESOURCE:
        return "java resource ";
    default:
        return nullptr;
    }
}

void print_joined(demangle_print_state* ps, unsigned options, demangle_node* left, const char* between,
                  demangle_node* right)
{
    print_node(ps, options, left);
    emit_string(ps, between);
    print_node(ps, options, right);
}

// An encoding with clone suffixes is a chain of clone nodes down their left
// children, the first suffix innermost. The chain is walked in a loop: its
// links are turned to point up while the encoding prints, then turned back
// as the suffixes print, so its length is no nesting. Clone nodes are made
// only for the top of a demangling, so nothing else refers to them.
void print_clones(demangle_print_state* ps, unsigned options, demangle_node* top)
{
    // During the walk down, above is the last clone passed, and each left link holds the clone
    // over it, null for the top one. With suffixes a (inner) and b (outer) on encoding E, the walk
    // ends with node at E and above at a, whose left link is b.
    demangle_node* above = nullptr;
    demangle_node* node = top;
    while (node && node->kind == DN_CLONE) {
        demangle_node* below = node->u.pair.left;
        node->u.pair.left = above;
        above = node;
        node = below;
    }
    print_node(ps, options, node);
    demangle_node* below = node;
    // This loop has no exit on ps->error, because it must put every left link back even when
    // printing has failed. In the example it prints " [clone a]" and then " [clone b]", giving a
    // its child E and b its child a again.
    while (above) {
        // The upward link must be read before the next statement overwrites it with the original
        // child.
        demangle_node* next = above->u.pair.left;
        above->u.pair.left = below;
        emit_string(ps, " [clone ");
        print_node(ps, options, demangle_right(above));
        emit_char(ps, ']');
        below = above;
        above = next;
    }
}

void print_scoped_name(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    print_node(ps, options, demangle_left(node));
    print_separator(ps, options & DEMANGLE_JAVA_STYLE);
    demangle_node* entity = demangle_right(node);
    // A scope inside a default argument prints its position before the entity: with stored number
    // 0 and entity x the result is "{default arg#1}::x". The wrapper has to be removed here, since
    // print_node_body has no case for DN_DEFAULT_ARGUMENT and would report an error.
    if (entity->kind == DN_DEFAULT_ARGUMENT) {
        print_default_argument_prefix(ps, entity);
        entity = entity->u.numbered.sub;
    }
    print_node(ps, options, entity);
}

void print_structured_binding(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    emit_char(ps, '[');
    // The bindings form a list linked through right children, with a name in each left child.
    // Comparing with the head node places the commas, so two names a and b print as "[a, b]".
    for (demangle_node* binding = node; binding && !ps->error; binding = demangle_right(binding)) {
        if (binding != node)
            emit_string(ps, ", ");
        print_node(ps, options, demangle_left(binding));
    }
    emit_char(ps, ']');
}

void print_node_body(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    // Once an error is set, further nodes print nothing, so code that prints several parts in a
    // row need not test for failure after each one.
    if (ps->error)
        return;
    // These kinds are settled before the switch; a special name that has no left child fails
    // inside print_node.
    if (const char* prefix = special_name_prefix(node->kind)) {
        emit_string(ps, prefix);
        print_node(ps, options, demangle_left(node));
        return;
    }
    switch (node->kind) {
    case DN_NAME:
        if (options & DEMANGLE_JAVA_STYLE)
            emit_java_identifier(ps, node->u.name.text, node->u.name.length);
        else
            emit_text(ps, node->u.name.text, static_cast<std::size_t>(node->u.name.length));
        return;
    case DN_STD_ABBREVIATION:
        emit_text(ps, node->u.name.text, static_cast<std::size_t>(node->u.name.length));
        return;
    case DN_QUALIFIED_NAME:
    case DN_LOCAL_NAME:
        print_scoped_name(ps, options, node);
        return;
    case DN_TYPED_NAME:
        print_typed_name(ps, options, node);
        return;
    case DN_TEMPLATE:
        print_template(ps, options, node);
        return;
    case DN_TEMPLATE_PARAM:
        print_template_param(ps, options, node);
        return;
    case DN_FUNCTION_PARAM:
        // Number 0 stands for the object parameter; other numbers print as they are, so 2 gives
        // "{parm#2}".
        if (node->u.number == 0) {
            emit_string(ps, "this");
            return;
        }
        emit_string(ps, "{parm#");
        emit_number(ps, node->u.number);
        emit_char(ps, '}');
        return;
    case DN_CTOR:
        print_node(ps, options, node->u.ctor_dtor.name);
        return;
    case DN_DTOR:
        emit_char(ps, '~');
        print_node(ps, options, node->u.ctor_dtor.name);
        return;
    case DN_CONSTRUCTION_VTABLE:
        emit_string(ps, "construction vtable for ");
        print_joined(ps, options, demangle_left(node), "-in-", demangle_right(node));
        return;
    // The number is the right child and the object the left, so the children print in reverse
    // order.
    case DN_REFERENCE_TEMPORARY:
        emit_string(ps, "reference temporary #");
        print_joined(ps, options, demangle_right(node), " for ", demangle_left(node));
        return;
    case DN_RESTRICT:
    case DN_VOLATILE:
    case DN_CONST:
        print_cv_qualified(ps, options, node);
        return;
    case DN_REFERENCE:
    case DN_RVALUE_REFERENCE:
        print_reference(ps, options, node);
        return;
    // These kinds are written after the type they apply to. Their left child prints first while
    // the node waits on the modifier list, where a function or array declarator inside may place
    // it earlier.
    case DN_RESTRICT_THIS:
    case DN_VOLATILE_THIS:
    case DN_CONST_THIS:
    case DN_REFERENCE_THIS:
    case DN_RVALUE_REFERENCE_THIS:
    case DN_TRANSACTION_SAFE:
    case DN_NOEXCEPT:
    case DN_THROW_SPEC:
    case DN_VENDOR_TYPE_QUALIFIER:
    case DN_POINTER:
    case DN_COMPLEX:
    case DN_IMAGINARY:
        print_as_modifier(ps, options, node, demangle_left(node));
        return;
    case DN_BUILTIN_TYPE:
        if (options & DEMANGLE_JAVA_STYLE)
            emit_text(ps, node->u.builtin->java_name, static_cast<std::size_t>(node->u.builtin->java_name_length));
        else
            emit_text(ps, node->u.builtin->name, static_cast<std::size_t>(node->u.builtin->name_length));
        return;
    case DN_EXTENDED_BUILTIN_TYPE:
        emit_text(ps, node->u.extended_builtin.row->name,
                  static_cast<std::size_t>(node->u.extended_builtin.row->name_length));
        emit_number(ps, node->u.extended_builtin.number);
        if (node->u.extended_builtin.suffix)
            emit_char(ps, node->u.extended_builtin.suffix);
        return;
    case DN_VENDOR_TYPE:
        print_node(ps, options, demangle_left(node));
        return;
    case DN_FUNCTION_TYPE:
        print_function(ps, options, node);
        return;
    case DN_ARRAY_TYPE:
        print_array(ps, options, node);
        return;
    // Here the type being modified is the right child. The left child, the class or the vector
    // size, is printed later by print_modifier.
    case DN_POINTER_TO_MEMBER:
    case DN_VECTOR_TYPE:
        print_as_modifier(ps, options, node, demangle_right(node));
        return;
    case DN_ARGUMENT_LIST:
    case DN_TEMPLATE_ARGUMENT_LIST:
        print_list(ps, options, node);
        return;
    case DN_INITIALIZER_LIST:
        if (demangle_left(node))
            print_node(ps, options, demangle_left(node));
        emit_char(ps, '{');
        print_node(ps, options, demangle_right(node));
        emit_char(ps, '}');
        return;
    case DN_OPERATOR: {
        const operator_info* op = node->u.op;
        std::size_t length = static_cast<std::size_t>(op->length);
        emit_string(ps, "operator");
        // A word operator needs a space to separate it from the keyword, as in "operator new",
        // while a symbol follows directly, as in "operator+".
        if (op->text[0] >= 'a' && op->text[0] <= 'z')
            emit_char(ps, ' ');
        // Some operator spellings may end in a space that is useful inside an expression; it is
        // dropped when the operator itself is being named.
        if (length > 0 && op->text[length - 1] == ' ')
            --length;
        emit_text(ps, op->text, length);
        return;
    }
    case DN_VENDOR_OPERATOR:
        emit_string(ps, "operator ");
        print_node(ps, options, node->u.vendor_operator.name);
        return;
    case DN_CONVERSION:
        print_conversion(ps, options, node);
        return;
    case DN_NULLARY:
        print_expr_operator(ps, options, demangle_left(node));
        return;
    case DN_UNARY:
        print_unary(ps, options, node);
        return;
    case DN_BINARY:
        print_binary(ps, options, node);
        return;
    case DN_TERNARY:
        print_ternary(ps, options, node);
        return;
    case DN_LITERAL:
    case DN_NEGATIVE_LITERAL:
        print_literal(ps, options, node);
        return;
    case DN_VENDOR_EXPRESSION:
        print_node(ps, options, demangle_left(node));
        emit_char(ps, '(');
        print_node(ps, options, demangle_right(node));
        emit_char(ps, ')');
        return;
    case DN_COMPOUND_NAME:
        print_joined(ps, options, demangle_left(node), "", demangle_right(node));
        return;
    case DN_CHARACTER:
        emit_char(ps, static_cast<char>(node->u.character));
        return;
    case DN_NUMBER:
        emit_number(ps, static_cast<std::int32_t>(node->u.number));
        return;
    case DN_DECLTYPE:
        emit_string(ps, "decltype (");
        print_node(ps, options, demangle_left(node));
        emit_char(ps, ')');
        return;
    case DN_LAMBDA:
        print_lambda(ps, options, node);
        return;
    case DN_UNNAMED_TYPE:
        emit_string(ps, "{unnamed type#");
        // The stored number counts from zero and the printed one from one, so the first unnamed
        // type is "{unnamed type#1}".
        emit_number(ps, node->u.number + 1);
        emit_char(ps, '}');
        return;
    case DN_PACK_EXPANSION:
        print_pack_expansion(ps, options, node);
        return;
    case DN_TAGGED_NAME:
        print_joined(ps, options, demangle_left(node), "[abi:", demangle_right(node));
        emit_char(ps, ']');
        return;
    case DN_CLONE:
        print_clones(ps, options, node);
        return;
    case DN_STRUCTURED_BINDING:
        print_structured_binding(ps, options, node);
        return;
    case DN_MODULE_NAME:
        // A module name is a chain through left children, and the outermost component has none, so
        // the dot appears only between components.
        if (demangle_left(node)) {
            print_joined(ps, options, demangle_left(node), ".", demangle_right(node));
            return;
        }
        print_node(ps, options, demangle_right(node));
        return;
    case DN_MODULE_PARTITION:
        if (demangle_left(node))
            print_node(ps, options, demangle_left(node));
        emit_char(ps, ':');
        print_node(ps, options, demangle_right(node));
        return;
    case DN_MODULE_ENTITY:
        print_joined(ps, options, demangle_left(node), "@", demangle_right(node));
        return;
    case DN_TEMPLATE_HEAD:
        print_template_head(ps, options, node);
        return;
    case DN_TEMPLATE_TYPE_PARM:
        emit_string(ps, "typename");
        return;
    case DN_TEMPLATE_NON_TYPE_PARM:
        print_node(ps, options, demangle_left(node));
        return;
    case DN_TEMPLATE_TEMPLATE_PARM:
        emit_string(ps, "template");
        print_node(ps, options, demangle_left(node));
        emit_string(ps, " class");
        return;
    case DN_TEMPLATE_PACK_PARM:
        print_node(ps, options, demangle_left(node));
        emit_string(ps, "...");
        return;
    // A kind with no printed form of its own makes the whole print fail instead of leaving a gap
    // in the text.
    default:
        ps->error = true;
        return;
    }
}

// Takes the place of a null sink, so that a caller can run the printer just for its success
// result.
void null_sink(const char*, std::size_t, void*) {}

}  // namespace

// The sink gets a terminated piece whose length leaves out the terminator, and the buffer is
// reused as soon as it returns. The fields last and emitted are not reset, so spacing decisions
// and the output limit work across pieces.
void flush_staging(demangle_print_state* ps)
{
    ps->staging[ps->used] = '\0';
    ps->sink(ps->staging, ps->used, ps->opaque);
    ps->used = 0;
    ++ps->flush_count;
}

void emit_char(demangle_print_state* ps, char c)
{
    // One byte stays reserved for the terminator that flush_staging writes, so used never goes
    // beyond DEMANGLE_STAGING_SIZE - 1.
    if (ps->used == DEMANGLE_STAGING_SIZE - 1)
        flush_staging(ps);
    ps->staging[ps->used++] = c;
    ps->last = c;
    // The count covers the whole output, not just the staged part. Crossing the limit only sets
    // the error flag; this character is already stored, and printing stops when the next node is
    // entered.
    if (++ps->emitted > kMaxOutput && ps->output_limited)
        ps->error = true;
}

void emit_text(demangle_print_state* ps, const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        emit_char(ps, text[i]);
}

void emit_string(demangle_print_state* ps, const char* text) { emit_text(ps, text, std::strlen(text)); }

void emit_number(demangle_print_state* ps, long long value)
{
    // A 64-bit magnitude has at most 20 decimal digits. They are produced lowest first and emitted
    // backwards: -305 is stored as 5, 0, 3 and comes out as "-305".
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest long long,
    // whose signed negation would overflow. The do loop below makes zero print as one digit.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        emit_char(ps, '-');
    while (count > 0)
        emit_char(ps, digits[--count]);
}

void print_separator(demangle_print_state* ps, bool java)
{
    if (java)
        emit_char(ps, '.');
    else
        emit_string(ps, "::");
}

void print_default_argument_prefix(demangle_print_state* ps, const demangle_node* scope)
{
    emit_string(ps, "{default arg#");
    emit_number(ps, static_cast<long long>(scope->u.numbered.number) + 1);
    emit_string(ps, "}::");
}

namespace {

// A node met a third time on the current path is a loop through
// substitutions, unless other templates are in scope than when it was last
// entered: a substitution may reuse one node (a template parameter, a
// reference to one) in nested templates, where it stands for another
// argument each time. The depth limit bounds those.
bool loops_back(const demangle_print_state* ps, const demangle_node* node)
{
    // The count is raised only after this check, so a value above 1 means the node is already open
    // at least twice. One nested visit is allowed without looking at the path.
    if (node->printing <= 1)
        return false;
    // The path runs from the innermost node outwards, so the first match is the latest entry into
    // this node. The template frames are compared by address, not by content.
    for (const demangle_path_entry* entry = ps->path; entry; entry = entry->parent)
        if (entry->node == node)
            return entry->templates == ps->templates;
    return true;
}

}  // namespace

void print_node(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    // A missing child is reported here, so most callers pass children on without testing them. The
    // depth limit holds for every option, as DEMANGLE_NO_DEPTH_LIMIT lifts only the output size
    // limit.
    if (!node || loops_back(ps, node) || ps->depth >= DEMANGLE_MAX_PRINT_DEPTH) {
        ps->error = true;
        return;
    }
    ++node->printing;
    ++ps->depth;
    // The path entry lives in this call's stack frame and records the templates in scope on entry.
    // It must be unlinked before returning, and since nothing returns between here and the end,
    // the depth and the node's printing count are balanced even after an error.
    demangle_path_entry self{node, ps->path, ps->templates};
    ps->path = &self;
    print_node_body(ps, options, node);
    ps->path = self.parent;
    --ps->depth;
    --node->printing;
}

// Returns 1 on success and 0 on error. The sink may already have received part of the text by the
// time an error is found, so a caller must check the result before using what it collected.
int print_tree_callback(unsigned options, demangle_node* root, demangle_sink sink, void* opaque)
{
    demangle_print_state ps;
    ps.used = 0;
    ps.last = '\0';
    ps.sink = sink ? sink : null_sink;
    ps.opaque = opaque;
    ps.templates = nullptr;
    ps.modifiers = nullptr;
    ps.error = false;
    ps.depth = 0;
    ps.lambda_count = 0;
    ps.pack_index = 0;
    ps.flush_count = 0;
    ps.path = nullptr;
    ps.current_template = nullptr;
    ps.emitted = 0;
    ps.output_limited = (options & DEMANGLE_NO_DEPTH_LIMIT) == 0;
    for (demangle_list_cursor& cursor : ps.cursors)
        cursor = {nullptr, 0, nullptr};
    ps.next_cursor = 0;

    demangle_template_counts counts{0, 0};
    // Storage is sized before printing starts. A saved scope may need a copy of every template
    // frame, hence the product: 3 scopes and 5 templates need 15 frames and stay on the stack,
    // while 70 scopes and 10 templates need 700 frames and put both arrays on the heap.
    count_templates_and_scopes(root, 0, &counts);
    const long long scope_count = counts.scopes > 0 ? counts.scopes : 1;
    const long long frame_count = scope_count * (counts.templates > 0 ? counts.templates : 1);

    demangle_saved_scope stack_scopes[kStackScopes];
    demangle_template_frame stack_frames[kStackFrames];
    std::unique_ptr<demangle_saved_scope[]> heap_scopes;
    std::unique_ptr<demangle_template_frame[]> heap_frames;
    ps.scopes = stack_scopes;
    ps.frames = stack_frames;
    ps.scope_capacity = kStackScopes;
    ps.frame_capacity = kStackFrames;
    if (scope_count > kStackScopes) {
        heap_scopes.reset(new (std::nothrow) demangle_saved_scope[scope_count]);
        ps.scopes = heap_scopes.get();
        ps.scope_capacity = static_cast<int>(scope_count);
    }
    if (frame_count > kStackFrames) {
        // The cap of 16777216 frames bounds the allocation and keeps the capacity within an int.
        const long long capped = frame_count < (1LL << 24) ? frame_count : (1LL << 24);
        heap_frames.reset(new (std::nothrow) demangle_template_frame[capped]);
        ps.frames = heap_frames.get();
        ps.frame_capacity = static_cast<int>(capped);
    }
    ps.next_scope = 0;
    ps.next_frame = 0;
    // A failed heap allocation leaves a null pointer here. With the error set first, print_node
    // prints nothing and the function returns 0.
    if (!ps.scopes || !ps.frames)
        ps.error = true;

    print_node(&ps, options, root);
    // This last flush runs even when nothing is staged, so the sink is called at least once.
    flush_staging(&ps);
    return ps.error ? 0 : 1;
}

// A sink that collects the pieces into one terminated heap string. After a failed allocation it
// ignores further pieces; the printer is not told, so the caller has to look at allocation_failed.
void growable_text_append(const char* text, std::size_t length, void* growable)
{
    growable_text* gt = static_cast<growable_text*>(growable);
    if (gt->allocation_failed)
        return;
    // The extra byte is for the terminator. Capacity doubles from 2, so a first piece of 5
    // characters needs 6 and gets 8.
    const std::size_t need = gt->length + length + 1;
    if (need > gt->capacity) {
        std::size_t capacity = gt->capacity == 0 ? 2 : gt->capacity;
        while (capacity < need)
            capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(gt->text, capacity));
        // A failed realloc leaves the old block allocated, so it is freed here and the fields are
        // cleared; print_tree can then return without freeing anything.
        if (!grown) {
            std::free(gt->text);
            gt->text = nullptr;
            gt->length = 0;
            gt->capacity = 0;
            gt->allocation_failed = true;
            return;
        }
        gt->text = grown;
        gt->capacity = capacity;
    }
    std::memcpy(gt->text + gt->length, text, length);
    gt->length += length;
    gt->text[gt->length] = '\0';
}

// Returns a malloc'd string that the caller must free. On a null result capacity_out gives the
// cause: 1 for a failed allocation, 0 for a tree that could not be printed. On success it holds
// the size of the block, not the length of the text.
char* print_tree(unsigned options, demangle_node* root, std::size_t estimate, std::size_t* capacity_out)
{
    growable_text gt{nullptr, 0, 0, false};
    if (estimate > 0) {
        std::size_t capacity = 2;
        // The estimate is rounded up to a power of two, so 100 reserves 128 bytes. With an
        // estimate of 0 the first call of the sink allocates the block.
        while (capacity < estimate)
            capacity *= 2;
        gt.text = static_cast<char*>(std::malloc(capacity));
        if (!gt.text) {
            *capacity_out = 1;
            return nullptr;
        }
        gt.text[0] = '\0';
        gt.capacity = capacity;
    }
    const int printed = print_tree_callback(options, root, growable_text_append, &gt);
    if (!printed) {
        std::free(gt.text);
        *capacity_out = 0;
        return nullptr;
    }
    if (gt.allocation_failed) {
        *capacity_out = 1;
        return nullptr;
    }
    *capacity_out = gt.capacity;
    return gt.text;
}
