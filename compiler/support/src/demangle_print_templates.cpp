// Printing of templates: argument lookup, packs, saved scopes, lambdas and
// the counting pass that sizes the printer's arrays.

#include <cstring>

#include "support/demangle.h"

namespace {

// Nodes one pack search may visit before it gives up.
constexpr int kMaxPackSearchSteps = 1 << 16;

// A cursor remembers the last position reached in one list. Slots are recycled in turn: when none
// belongs to args, the next one is overwritten and starts at the head with index 0.
demangle_list_cursor* cursor_for(demangle_print_state* ps, demangle_node* args)
{
    for (demangle_list_cursor& cursor : ps->cursors)
        if (cursor.list == args)
            return &cursor;
    demangle_list_cursor* cursor = &ps->cursors[ps->next_cursor];
    ps->next_cursor = (ps->next_cursor + 1) % DEMANGLE_LIST_CURSORS;
    *cursor = {args, 0, args};
    return cursor;
}

// Walks on from the remembered cell, so stepping through a pack from 0 upward costs one link per
// element instead of a walk from the head. With the cursor at 3, index 4 takes one step, while
// index 1 resets the cursor and takes two. A negative index yields the list itself; one past the
// end yields null.
demangle_node* template_argument_at(demangle_print_state* ps, demangle_node* args, long long index)
{
    if (index < 0 || !args)
        return index < 0 ? args : nullptr;
    demangle_list_cursor* cursor = cursor_for(ps, args);
    if (index < cursor->index)
        *cursor = {args, 0, args};
    demangle_node* cell = cursor->cell;
    long long at = cursor->index;
    for (; at < index && cell && cell->kind == DN_TEMPLATE_ARGUMENT_LIST; ++at)
        cell = demangle_right(cell);
    if (at != index || !cell || cell->kind != DN_TEMPLATE_ARGUMENT_LIST)
        return nullptr;
    cursor->index = at;
    cursor->cell = cell;
    return demangle_left(cell);
}

// Depth-first search, left child before right, for the first template parameter bound to an
// argument list. The depth limit bounds the recursion and the shared step counter the total work,
// since a subtree reachable by many paths is visited once per path. Exceeding either sets
// ps->error.
demangle_node* find_pack_within(demangle_print_state* ps, demangle_node* node, int depth, int* steps)
{
    if (!node)
        return nullptr;
    if (depth > DEMANGLE_MAX_PRINT_DEPTH || ++*steps > kMaxPackSearchSteps) {
        ps->error = true;
        return nullptr;
    }
    switch (node->kind) {
    case DN_TEMPLATE_PARAM: {
        demangle_node* arg = lookup_template_argument(ps, node);
        return arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST ? arg : nullptr;
    }
    // A nested expansion consumes its own pack, so its pattern is not searched on behalf of the
    // outer one.
    case DN_PACK_EXPANSION:
    case DN_LAMBDA:
    case DN_NAME:
    case DN_TAGGED_NAME:
    case DN_OPERATOR:
    case DN_BUILTIN_TYPE:
    case DN_EXTENDED_BUILTIN_TYPE:
    case DN_STD_ABBREVIATION:
    case DN_CHARACTER:
    case DN_NUMBER:
    case DN_FUNCTION_PARAM:
    case DN_UNNAMED_TYPE:
    case DN_FIXED_TYPE:
    case DN_DEFAULT_ARGUMENT:
        return nullptr;
    case DN_VENDOR_OPERATOR:
        return find_pack_within(ps, node->u.vendor_operator.name, depth + 1, steps);
    case DN_CTOR:
    case DN_DTOR:
        return find_pack_within(ps, node->u.ctor_dtor.name, depth + 1, steps);
    default: {
        demangle_node* pack = find_pack_within(ps, demangle_left(node), depth + 1, steps);
        return pack ? pack : find_pack_within(ps, demangle_right(node), depth + 1, steps);
    }
    }
}

// The head parameter `index` of the lambda being printed, or null.
demangle_node* lambda_head_param(demangle_print_state* ps, long long index)
{
    if (!ps->templates || !ps->templates->template_node)
        return nullptr;
    // While a lambda is printed, the innermost frame holds its template head, whose parameters are
    // chained through their right links.
    demangle_node* param = demangle_left(ps->templates->template_node);
    for (; param && index > 0; --index)
        param = demangle_right(param);
    return param;
}

// Builds names such as "$T0" or "$N1". The number is the position in the whole head, not a count
// per kind, and a pack parameter takes its prefix from the parameter it wraps.
void emit_lambda_parm_name(demangle_print_state* ps, const demangle_node* param, long long index)
{
    if (param && param->kind == DN_TEMPLATE_PACK_PARM)
        param = demangle_left(param);
    if (!param) {
        ps->error = true;
        return;
    }
    switch (param->kind) {
    case DN_TEMPLATE_TYPE_PARM:
        emit_string(ps, "$T");
        break;
    case DN_TEMPLATE_NON_TYPE_PARM:
        emit_string(ps, "$N");
        break;
    case DN_TEMPLATE_TEMPLATE_PARM:
        emit_string(ps, "$TT");
        break;
    default:
        ps->error = true;
        return;
    }
    emit_number(ps, index);
}

}  // namespace

// Resolves against the innermost frame alone. The kind test matters because print_lambda pushes
// frames that hold a template head or null, neither of which has an argument list. An index beyond
// the arguments gives null without setting the error, so the caller decides what that means.
demangle_node* lookup_template_argument(demangle_print_state* ps, const demangle_node* param)
{
    if (!ps->templates || !ps->templates->template_node || ps->templates->template_node->kind != DN_TEMPLATE) {
        ps->error = true;
        return nullptr;
    }
    return template_argument_at(ps, demangle_right(ps->templates->template_node), param->u.number);
}

demangle_node* pack_element(demangle_print_state* ps, demangle_node* pack, int index)
{
    return template_argument_at(ps, pack, index);
}

// Null and a cell without a left child both end the count, so an empty pack in either form has
// length 0.
int pack_length(const demangle_node* pack)
{
    int count = 0;
    while (pack && pack->kind == DN_TEMPLATE_ARGUMENT_LIST && demangle_left(pack)) {
        ++count;
        pack = demangle_right(pack);
    }
    return count;
}

demangle_node* find_pack(demangle_print_state* ps, demangle_node* pattern)
{
    int steps = 0;
    return find_pack_within(ps, pattern, 0, &steps);
}

// Arguments of sizeof...(args), counting the elements of expanded packs.
int arguments_length(demangle_print_state* ps, const demangle_node* list)
{
    int count = 0;
    for (; list && list->kind == DN_TEMPLATE_ARGUMENT_LIST; list = demangle_right(list)) {
        demangle_node* element = demangle_left(list);
        if (!element)
            break;
        // For (int, Ts..., char) with three elements bound to Ts, the loop adds 1, 3 and 1, giving
        // 5.
        if (element->kind == DN_PACK_EXPANSION)
            count += pack_length(find_pack(ps, demangle_left(element)));
        else
            ++count;
    }
    return count;
}

// Containers are compared by address, and the earliest match wins.
demangle_saved_scope* find_saved_scope(demangle_print_state* ps, const demangle_node* container)
{
    for (int i = 0; i < ps->next_scope; ++i) {
        if (ps->scopes[i].container == container)
            return &ps->scopes[i];
    }
    return nullptr;
}

void save_scope(demangle_print_state* ps, demangle_node* container)
{
    if (ps->next_scope >= ps->scope_capacity) {
        ps->error = true;
        return;
    }
    demangle_saved_scope* scope = &ps->scopes[ps->next_scope++];
    scope->container = container;
    demangle_template_frame** link = &scope->templates;
    // Live frames can be locals of print_lambda or print_conversion and end with those calls, so
    // the chain is copied into the arrays of ps, innermost first. Keeping pointers to the
    // originals would leave the scope dangling.
    for (demangle_template_frame* source = ps->templates; source; source = source->next) {
        if (ps->next_frame >= ps->frame_capacity) {
            // The chain is closed with null even when the frames run out, so the part already
            // copied can still be walked.
            ps->error = true;
            *link = nullptr;
            return;
        }
        demangle_template_frame* copy = &ps->frames[ps->next_frame++];
        copy->template_node = source->template_node;
        *link = copy;
        link = &copy->next;
    }
    *link = nullptr;
}

// The cells of a list and a chain of clone suffixes are walked in a loop:
// their length is no nesting.
void count_templates_and_scopes(demangle_node* node, int depth, demangle_template_counts* counts)
{
    // A node is entered at most twice, which keeps the work linear when parts of the tree are
    // shared. visits is not reset here, so repeated passes over the same nodes could count too
    // little.
    while (node && node->visits <= 1 && depth <= DEMANGLE_MAX_PRINT_DEPTH) {
        ++node->visits;
        switch (node->kind) {
        case DN_NAME:
        case DN_TEMPLATE_PARAM:
        case DN_FUNCTION_PARAM:
        case DN_STD_ABBREVIATION:
        case DN_BUILTIN_TYPE:
        case DN_EXTENDED_BUILTIN_TYPE:
        case DN_OPERATOR:
        case DN_CHARACTER:
        case DN_NUMBER:
        case DN_UNNAMED_TYPE:
        case DN_STRUCTURED_BINDING:
        case DN_MODULE_NAME:
        case DN_MODULE_PARTITION:
        case DN_MODULE_INIT:
        case DN_FIXED_TYPE:
        case DN_TEMPLATE_HEAD:
        case DN_TEMPLATE_TYPE_PARM:
        case DN_TEMPLATE_NON_TYPE_PARM:
        case DN_TEMPLATE_TEMPLATE_PARM:
        case DN_TEMPLATE_PACK_PARM:
            return;
        case DN_CTOR:
        case DN_DTOR:
            node = node->u.ctor_dtor.name;
            ++depth;
            continue;
        case DN_VENDOR_OPERATOR:
            node = node->u.vendor_operator.name;
            ++depth;
            continue;
        case DN_LAMBDA:
        case DN_DEFAULT_ARGUMENT:
            node = node->u.numbered.sub;
            ++depth;
            continue;
        case DN_GLOBAL_CONSTRUCTORS:
        case DN_GLOBAL_DESTRUCTORS:
        case DN_MODULE_ENTITY:
            node = demangle_left(node);
            ++depth;
            continue;
        case DN_ARGUMENT_LIST:
        case DN_TEMPLATE_ARGUMENT_LIST:
            count_templates_and_scopes(demangle_left(node), depth + 1, counts);
            node = demangle_right(node);
            continue;
        case DN_CLONE:
            count_templates_and_scopes(demangle_right(node), depth + 1, counts);
            node = demangle_left(node);
            continue;
        case DN_TEMPLATE:
            ++counts->templates;
            break;
        case DN_REFERENCE:
        case DN_RVALUE_REFERENCE:
            if (demangle_left(node) && demangle_left(node)->kind == DN_TEMPLATE_PARAM)
                ++counts->scopes;
            break;
        default:
            break;
        }
        count_templates_and_scopes(demangle_left(node), depth + 1, counts);
        node = demangle_right(node);
        ++depth;
    }
}

void print_template(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    // Both fields are put back at the end. Pending modifiers belong to the text around the
    // template, so its arguments start with none. current_template lets print_conversion, reached
    // through the name, find this template's arguments.
    demangle_node* held_template = ps->current_template;
    demangle_pending_modifier* held_modifiers = ps->modifiers;
    ps->current_template = node;
    ps->modifiers = nullptr;
    demangle_node* name = demangle_left(node);
    if ((options & DEMANGLE_JAVA_STYLE) && name->kind == DN_NAME && name->u.name.length == 6 &&
        std::memcmp(name->u.name.text, "JArray", 6) == 0) {
        print_node(ps, options, demangle_right(node));
        emit_string(ps, "[]");
    } else {
        print_node(ps, options, name);
        // Keeps the brackets apart: a name ending in '<' gives "operator< <int>", and nested lists
        // close with "> >" instead of ">>".
        if (ps->last == '<')
            emit_char(ps, ' ');
        emit_char(ps, '<');
        print_node(ps, options, demangle_right(node));
        if (ps->last == '>')
            emit_char(ps, ' ');
        emit_char(ps, '>');
    }
    ps->modifiers = held_modifiers;
    ps->current_template = held_template;
}

// The conversion's type, arguments included, may name the parameters of the
// conversion operator's own template.
void print_conversion(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    emit_string(ps, "operator ");
    // The frame lives on this call's stack, so it has to be unlinked before returning. Without a
    // current template the enclosing frames stay in force.
    demangle_template_frame frame{ps->templates, ps->current_template};
    const bool scoped = ps->current_template != nullptr;
    if (scoped)
        ps->templates = &frame;
    print_node(ps, options, demangle_left(node));
    if (scoped)
        ps->templates = frame.next;
}

void print_template_param(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    const long long index = node->u.number;
    if (ps->lambda_count > 0) {
        // lambda_count is one more than the number of head parameters. With two of them it is 3:
        // index 1 passes (2 < 3) and prints the head's name for it, while index 2 prints as
        // "auto:3".
        if (index + 1 < ps->lambda_count) {
            emit_lambda_parm_name(ps, lambda_head_param(ps, index), index);
            return;
        }
        emit_string(ps, "auto:");
        emit_number(ps, index + 1);
        return;
    }
    demangle_node* arg = lookup_template_argument(ps, node);
    if (arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST && ps->pack_index >= 0)
        arg = pack_element(ps, arg, ps->pack_index);
    if (!arg) {
        ps->error = true;
        return;
    }
    // An argument belongs to the scope outside its template, so parameters inside it refer to the
    // next frame. Under the current frame, an argument that mentions parameter 0 could resolve to
    // itself without end.
    demangle_template_frame* held = ps->templates;
    ps->templates = held->next;
    print_node(ps, options, arg);
    ps->templates = held;
}

void print_lambda(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* sub = node->u.numbered.sub;
    demangle_node* head = sub && sub->kind == DN_TEMPLATE_HEAD ? sub : nullptr;
    demangle_node* parameters = head ? demangle_right(head) : sub;
    emit_string(ps, "{lambda");
    int head_count = 0;
    if (head) {
        emit_char(ps, '<');
        for (demangle_node* param = demangle_left(head); param && !ps->error; param = demangle_right(param)) {
            if (head_count > 0)
                emit_string(ps, ", ");
            print_node(ps, options, param);
            emit_char(ps, ' ');
            emit_lambda_parm_name(ps, param, head_count++);
        }
        emit_char(ps, '>');
    }
    // While lambda_count is positive, print_template_param names parameters instead of looking up
    // arguments, so this frame supplies the head, or null if there is none. Both fields are
    // restored afterwards, which lets lambdas nest.
    demangle_template_frame frame{ps->templates, head};
    ps->templates = &frame;
    const int held_count = ps->lambda_count;
    ps->lambda_count = 1 + head_count;
    emit_char(ps, '(');
    print_node(ps, options, parameters);
    emit_string(ps, ")#");
    ps->lambda_count = held_count;
    ps->templates = frame.next;
    // Stored numbers start at 0, printed ones at 1: number 0 with a single generic parameter reads
    // "{lambda(auto:1)#1}".
    emit_number(ps, static_cast<long long>(node->u.numbered.number) + 1);
    emit_char(ps, '}');
}

namespace {

// The fill level alone is not enough, because after a flush new output could bring it back to the
// same value.
bool printed_since(const demangle_print_state* ps, std::size_t used, unsigned long flushes)
{
    return ps->flush_count != flushes || ps->used != used;
}

}  // namespace

// A separator goes only between two elements that printed something: an
// empty pack leaves none, first, last or in between, and the text reads as
// if it had never been there. The cells are walked in a loop, so a list's
// length is no nesting.
void print_list(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    const demangle_node_kind kind = node->kind;
    bool printed = false;
    // A second walker at half speed meets the first only on a cycle.
    demangle_node* slow = node;
    bool move_slow = false;
    for (demangle_node* cell = node; cell && !ps->error;) {
        const bool is_cell = cell->kind == kind;
        demangle_node* element = is_cell ? demangle_left(cell) : cell;
        if (element) {
            const char last_before = ps->last;
            if (printed) {
                // Makes room for the separator's two characters to lie together in staging. If a
                // flush came between them and the test below, lowering used could not take them
                // back.
                if (ps->used >= DEMANGLE_STAGING_SIZE - 2)
                    flush_staging(ps);
                emit_string(ps, ", ");
            }
            const std::size_t used = ps->used;
            const unsigned long flushes = ps->flush_count;
            print_node(ps, options, element);
            if (printed_since(ps, used, flushes)) {
                printed = true;
            } else if (printed) {
                // The element printed nothing, so its separator is withdrawn. For int, an empty
                // pack and char, the text goes from "int, " back to "int" and then to "int, char".
                // last is restored too, since print_template consults it for spacing.
                ps->used -= 2;
                ps->last = last_before;
            }
        }
        cell = is_cell ? demangle_right(cell) : nullptr;
        if (move_slow)
            slow = demangle_right(slow);
        move_slow = !move_slow;
        if (cell && cell == slow)
            ps->error = true;
    }
}

void print_pack_expansion(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* pattern = demangle_left(node);
    // Inside a lambda's signature the parameters have no bound arguments, so no search is made and
    // the pattern is shown with "...".
    demangle_node* pack = ps->lambda_count > 0 ? nullptr : find_pack(ps, pattern);
    if (!pack) {
        print_subexpression(ps, options, pattern);
        emit_string(ps, "...");
        return;
    }
    const int length = pack_length(pack);
    for (int i = 0; i < length; ++i) {
        // print_template_param reads this index to choose the element. The pattern T* over int and
        // char gives "int*, char*"; an empty pack prints nothing, which print_list relies on to
        // drop the separator.
        ps->pack_index = i;
        print_node(ps, options, pattern);
        if (i < length - 1)
            emit_string(ps, ", ");
    }
}

void print_template_head(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    emit_char(ps, '<');
    for (demangle_node* param = demangle_left(node); param && !ps->error; param = demangle_right(param)) {
        if (param != demangle_left(node))
            emit_string(ps, ", ");
        print_node(ps, options, param);
    }
    emit_char(ps, '>');
}
