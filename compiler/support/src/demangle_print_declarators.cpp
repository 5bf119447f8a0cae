// Printing of declarators: pending modifiers around names, function and
// array types, qualifiers and collapsing references.

#include "support/demangle.h"

namespace {

bool is_cv_kind(demangle_node_kind kind) { return kind == DN_RESTRICT || kind == DN_VOLATILE || kind == DN_CONST; }

void print_local_name_modifier(demangle_print_state* ps, unsigned options, demangle_node* local)
{
    // The enclosing function prints with an empty modifier list; otherwise its own declarator
    // could pick up modifiers that belong to the local entity.
    demangle_pending_modifier* held = ps->modifiers;
    ps->modifiers = nullptr;
    print_node(ps, options, demangle_left(local));
    ps->modifiers = held;
    print_separator(ps, options & DEMANGLE_JAVA_STYLE);
    demangle_node* entity = demangle_right(local);
    if (entity && entity->kind == DN_DEFAULT_ARGUMENT) {
        print_default_argument_prefix(ps, entity);
        entity = entity->u.numbered.sub;
    }
    // Qualifiers on the entity are skipped because print_typed_name has pushed them as entries of
    // their own, to be printed after the parameter list.
    while (entity && is_member_function_qualifier(entity->kind))
        entity = demangle_left(entity);
    print_node(ps, options, entity);
}

bool is_on_path_above(const demangle_print_state* ps, const demangle_node* param, const demangle_node* reference)
{
    // The head of the path is the reference being printed now, so it does not count; only an
    // earlier visit to the same reference does. The parameter counts wherever it appears.
    for (const demangle_path_entry* entry = ps->path; entry; entry = entry->parent) {
        if (entry->node == param || (entry->node == reference && entry != ps->path))
            return true;
    }
    return false;
}

}  // namespace

// Prints just the modifier's own text, not the type it applies to, which the caller has printed or
// will print.
void print_modifier(demangle_print_state* ps, unsigned options, demangle_node* mod)
{
    switch (mod->kind) {
    case DN_RESTRICT:
    case DN_RESTRICT_THIS:
        emit_string(ps, " restrict");
        return;
    case DN_VOLATILE:
    case DN_VOLATILE_THIS:
        emit_string(ps, " volatile");
        return;
    case DN_CONST:
    case DN_CONST_THIS:
        emit_string(ps, " const");
        return;
    case DN_TRANSACTION_SAFE:
        emit_string(ps, " transaction_safe");
        return;
    case DN_NOEXCEPT:
    case DN_THROW_SPEC:
        emit_string(ps, mod->kind == DN_NOEXCEPT ? " noexcept" : " throw");
        if (demangle_right(mod)) {
            emit_char(ps, '(');
            print_node(ps, options, demangle_right(mod));
            emit_char(ps, ')');
        }
        return;
    case DN_VENDOR_TYPE_QUALIFIER:
        emit_char(ps, ' ');
        print_node(ps, options, demangle_right(mod));
        return;
    case DN_POINTER:
        if (!(options & DEMANGLE_JAVA_STYLE))
            emit_char(ps, '*');
        return;
    case DN_REFERENCE_THIS:
        emit_string(ps, " &");
        return;
    case DN_REFERENCE:
        emit_char(ps, '&');
        return;
    case DN_RVALUE_REFERENCE_THIS:
        emit_string(ps, " &&");
        return;
    case DN_RVALUE_REFERENCE:
        emit_string(ps, "&&");
        return;
    case DN_COMPLEX:
        emit_string(ps, " _Complex");
        return;
    case DN_IMAGINARY:
        emit_string(ps, " _Imaginary");
        return;
    case DN_POINTER_TO_MEMBER:
        // Directly after an opening parenthesis no space is wanted, as in "int (A::*)(char)";
        // elsewhere one separates the class from the type, as in "int A::*".
        if (ps->last != '(')
            emit_char(ps, ' ');
        print_node(ps, options, demangle_left(mod));
        emit_string(ps, "::*");
        return;
    case DN_TYPED_NAME:
        print_node(ps, options, demangle_left(mod));
        return;
    case DN_VECTOR_TYPE:
        emit_string(ps, " __vector(");
        print_node(ps, options, demangle_left(mod));
        emit_char(ps, ')');
        return;
    // Names pushed by print_typed_name arrive here and print as ordinary nodes.
    default:
        print_node(ps, options, mod);
        return;
    }
}

// Walks the list from the innermost modifier outwards and marks each entry before printing it, so
// none appears twice. With suffix false, member function qualifiers are left unmarked, and a later
// call with suffix true prints them after the parameters.
void print_modifier_list(demangle_print_state* ps, unsigned options, demangle_pending_modifier* mods, bool suffix)
{
    for (; mods && !ps->error; mods = mods->next) {
        if (mods->printed)
            continue;
        if (!suffix && is_member_function_qualifier(mods->mod->kind))
            continue;
        mods->printed = true;
        demangle_template_frame* held = ps->templates;
        // A modifier may refer to template parameters, so it prints with the templates that were
        // in scope when it was pushed, not those of the declarator now printing it.
        ps->templates = mods->templates;
        const demangle_node_kind kind = mods->mod->kind;
        // Function and array declarators receive the rest of the list and print it themselves, so
        // the walk ends after them.
        if (kind == DN_FUNCTION_TYPE || kind == DN_ARRAY_TYPE || kind == DN_LOCAL_NAME) {
            if (kind == DN_FUNCTION_TYPE)
                print_function_type(ps, options, mods->mod, mods->next);
            else if (kind == DN_ARRAY_TYPE)
                print_array_type(ps, options, mods->mod, mods->next);
            else
                print_local_name_modifier(ps, options, mods->mod);
            ps->templates = held;
            return;
        }
        print_modifier(ps, options, mods->mod);
        ps->templates = held;
    }
}

void print_function_type(demangle_print_state* ps, unsigned options, demangle_node* type,
                         demangle_pending_modifier* mods)
{
    bool need_paren = false;
    bool need_space = false;
    // A pointer, reference or qualifier that applies to the function must be parenthesized to bind
    // before the parameter list. A pointer to a function taking char and returning int prints "int
    // ", then "(*)", then "(char)". A plain name needs no parentheses.
    for (demangle_pending_modifier* p = mods; p && !p->printed && !need_paren; p = p->next) {
        switch (p->mod->kind) {
        case DN_POINTER:
        case DN_REFERENCE:
        case DN_RVALUE_REFERENCE:
            need_paren = true;
            break;
        case DN_RESTRICT:
        case DN_VOLATILE:
        case DN_CONST:
        case DN_VENDOR_TYPE_QUALIFIER:
        case DN_COMPLEX:
        case DN_IMAGINARY:
        case DN_POINTER_TO_MEMBER:
            need_space = true;
            need_paren = true;
            break;
        default:
            break;
        }
    }
    if (need_paren) {
        if (!need_space && ps->last != '(' && ps->last != '*')
            need_space = true;
        if (need_space && ps->last != ' ')
            emit_char(ps, ' ');
        emit_char(ps, '(');
    }
    // Parameters must not see the modifiers around the function: a const parameter could otherwise
    // match a pending const in print_cv_qualified and lose its own.
    demangle_pending_modifier* held = ps->modifiers;
    ps->modifiers = nullptr;
    print_modifier_list(ps, options, mods, false);
    if (need_paren)
        emit_char(ps, ')');
    emit_char(ps, '(');
    if (demangle_right(type))
        print_node(ps, options, demangle_right(type));
    emit_char(ps, ')');
    print_modifier_list(ps, options, mods, true);
    ps->modifiers = held;
}

void print_array_type(demangle_print_state* ps, unsigned options, demangle_node* type, demangle_pending_modifier* mods)
{
    bool need_space = true;
    if (mods) {
        bool need_paren = false;
        // The first unprinted modifier decides the layout. Another array follows without a space,
        // so the bounds join as in "int [2][3]"; anything else is put in parentheses, as in "int
        // (*) [3]".
        for (demangle_pending_modifier* p = mods; p; p = p->next) {
            if (p->printed)
                continue;
            if (p->mod->kind == DN_ARRAY_TYPE)
                need_space = false;
            else
                need_paren = true;
            break;
        }
        if (need_paren)
            emit_string(ps, " (");
        print_modifier_list(ps, options, mods, false);
        if (need_paren)
            emit_char(ps, ')');
    }
    if (need_space)
        emit_char(ps, ' ');
    emit_char(ps, '[');
    if (demangle_left(type))
        print_node(ps, options, demangle_left(type));
    emit_char(ps, ']');
}

// Pushes the name and its qualifiers as pending modifiers, then prints the type, whose function
// declarator puts them in place. For a const member f taking int the list is f, then const: the
// first pass prints "f", the parameters add "(int)" and the suffix pass adds " const". The four
// entries hold a name and up to three qualifiers.
void print_typed_name(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_pending_modifier entries[4];
    int count = 0;
    demangle_pending_modifier* held = ps->modifiers;
    ps->modifiers = nullptr;
    demangle_node* name = demangle_left(node);
    while (name) {
        if (count == 4) {
            ps->error = true;
            return;
        }
        entries[count] = {ps->modifiers, name, false, ps->templates};
        ps->modifiers = &entries[count++];
        if (!is_member_function_qualifier(name->kind))
            break;
        name = demangle_left(name);
    }
    if (name && name->kind == DN_LOCAL_NAME) {
        name = demangle_right(name);
        if (name && name->kind == DN_DEFAULT_ARGUMENT)
            name = name->u.numbered.sub;
        while (name && is_member_function_qualifier(name->kind)) {
            if (count == 4) {
                ps->error = true;
                return;
            }
            // The local name moves to a new slot and the qualifier takes its old one. The name
            // thus stays at the head of the list, with the qualifiers found inside it queued
            // behind.
            entries[count] = entries[count - 1];
            entries[count].next = &entries[count - 1];
            ps->modifiers = &entries[count];
            entries[count - 1].mod = name;
            entries[count - 1].printed = false;
            entries[count - 1].templates = ps->templates;
            ++count;
            name = demangle_left(name);
        }
    }
    if (!name) {
        ps->modifiers = held;
        ps->error = true;
        return;
    }
    // When the name is a template, its arguments must be in scope while the signature prints, as
    // parameter types may refer to them. The frame lives on this stack, so it is popped before
    // returning.
    demangle_template_frame frame{ps->templates, name};
    const bool is_template = name->kind == DN_TEMPLATE;
    if (is_template)
        ps->templates = &frame;
    print_node(ps, options, demangle_right(node));
    if (is_template)
        ps->templates = frame.next;
    // Entries that no declarator has used, as when the type is not a function, print after the
    // type, starting with the name.
    while (count > 0) {
        --count;
        if (entries[count].printed)
            continue;
        emit_char(ps, ' ');
        print_modifier(ps, options, entries[count].mod);
    }
    ps->modifiers = held;
}

// A modifier node: pushed while its inner type prints, printed after it
// unless a function or array declarator printed it in place.
void print_as_modifier(demangle_print_state* ps, unsigned options, demangle_node* node, demangle_node* inner)
{
    // The entry lives in this call's stack frame and is unlinked at the end. For a pointer to int
    // nothing inside claims it, so "int" prints first and "*" follows.
    demangle_pending_modifier entry{ps->modifiers, node, false, ps->templates};
    ps->modifiers = &entry;
    print_node(ps, options, inner);
    if (!entry.printed)
        print_modifier(ps, options, node);
    ps->modifiers = entry.next;
}

void print_cv_qualified(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    // A qualifier already pending for the same type is not repeated, which happens when
    // print_array passes const on to an element that is const itself. The search ends at the first
    // unprinted modifier of another kind, so both qualifiers of "int const* const" survive.
    for (demangle_pending_modifier* p = ps->modifiers; p; p = p->next) {
        if (p->printed)
            continue;
        if (!is_cv_kind(p->mod->kind))
            break;
        if (p->mod->kind == node->kind) {
            print_node(ps, options, demangle_left(node));
            return;
        }
    }
    print_as_modifier(ps, options, node, demangle_left(node));
}

// Applies reference collapsing, looking through a template parameter to its argument, since the
// argument may itself be a reference.
void print_reference(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* referent = demangle_left(node);
    demangle_node* inner = nullptr;
    demangle_template_frame* held_templates = ps->templates;
    if (ps->lambda_count == 0 && referent->kind == DN_TEMPLATE_PARAM) {
        demangle_saved_scope* scope = find_saved_scope(ps, referent);
        // The first visit records the templates in scope for this parameter, so that a later visit
        // through a substitution can look it up in the same context.
        if (!scope) {
            save_scope(ps, referent);
            if (ps->error)
                return;
        } else if (!is_on_path_above(ps, referent, node)) {
            // The saved scope is used only when the parameter is reached from elsewhere in the
            // tree. Inside a visit that is still open, the current templates already apply.
            ps->templates = scope->templates;
        }
        demangle_node* arg = lookup_template_argument(ps, referent);
        if (arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST)
            arg = pack_element(ps, arg, ps->pack_index);
        if (!arg) {
            ps->templates = held_templates;
            ps->error = true;
            return;
        }
        referent = arg;
    }
    // An lvalue reference on either side wins. For && over &, or two of the same kind, the inner
    // node replaces the outer and prints alone. For & over &&, the outer stays and the inner
    // reference is skipped by printing what it refers to.
    if (referent->kind == DN_REFERENCE || referent->kind == node->kind)
        node = referent;
    else if (referent->kind == DN_RVALUE_REFERENCE)
        inner = demangle_left(referent);
    print_as_modifier(ps, options, node, inner ? inner : demangle_left(node));
    ps->templates = held_templates;
}

void print_array(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_pending_modifier entries[4];
    demangle_pending_modifier* held = ps->modifiers;
    entries[0] = {held, node, false, ps->templates};
    ps->modifiers = &entries[0];
    int count = 1;
    // Qualifiers on an array belong to its elements, so pending ones are copied to sit inside the
    // array entry. Marking the originals printed stops the outer calls from writing them again. A
    // const array of three int prints "int", " const", " [3]".
    for (demangle_pending_modifier* p = held; p && is_cv_kind(p->mod->kind); p = p->next) {
        if (p->printed)
            continue;
        if (count == 4) {
            ps->modifiers = held;
            ps->error = true;
            return;
        }
        entries[count] = *p;
        entries[count].next = ps->modifiers;
        ps->modifiers = &entries[count];
        p->printed = true;
        ++count;
    }
    print_node(ps, options, demangle_right(node));
    ps->modifiers = held;
    // When the element type is itself an array or holds a function declarator, that declarator has
    // already printed this array in place.
    if (entries[0].printed)
        return;
    while (count > 1)
        print_modifier(ps, options, entries[--count].mod);
    print_array_type(ps, options, node, ps->modifiers);
}

void print_function(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    // The two return type options apply to this function alone; functions nested in its parameters
    // or return type print in the usual form.
    const unsigned inner_options = options & ~(DEMANGLE_RETURN_AFTER | DEMANGLE_OMIT_RETURN);
    if (options & DEMANGLE_RETURN_AFTER) {
        print_function_type(ps, inner_options, node, ps->modifiers);
        if (demangle_left(node))
            print_node(ps, inner_options, demangle_left(node));
        return;
    }
    if (demangle_left(node) && !(options & DEMANGLE_OMIT_RETURN)) {
        // The function waits as a modifier while its return type prints, because a declarator
        // there may have to wrap it. For f taking char and returning a pointer to a function, the
        // result is "int (*f(char))(long)"; the entry is then marked printed and nothing is left
        // to add.
        demangle_pending_modifier entry{ps->modifiers, node, false, ps->templates};
        ps->modifiers = &entry;
        print_node(ps, inner_options, demangle_left(node));
        ps->modifiers = entry.next;
        if (entry.printed)
            return;
        emit_char(ps, ' ');
    }
    print_function_type(ps, inner_options, node, ps->modifiers);
}
