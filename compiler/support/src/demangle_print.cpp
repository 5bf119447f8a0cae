// Printing of a demangled tree: declarator layout, template arguments,
// argument packs, special names, lambdas, literals and expressions.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "support/char_classes.h"
#include "support/demangle.h"

namespace {

constexpr std::size_t kStagingSize = 256;
// Output beyond this size means a tree whose substitutions multiply
// without end; printing stops with an error.
constexpr std::size_t kMaxOutput = std::size_t{1} << 20;
// Nodes one pack search may visit before it gives up.
constexpr int kMaxPackSearchSteps = 1 << 16;
// Saved scopes and copied frames kept on the stack; more come from the heap.
constexpr int kStackScopes = 64;
constexpr int kStackFrames = 512;

struct template_frame {
  template_frame *next;
  demangle_node *template_node;
};

struct pending_modifier {
  pending_modifier *next;
  demangle_node *mod;
  bool printed;
  template_frame *templates;
};

struct path_entry {
  demangle_node *node;
  path_entry *parent;
};

struct saved_scope {
  demangle_node *container;
  template_frame *templates;
};

struct demangle_print_state {
  char staging[kStagingSize];
  std::size_t used;
  char last;
  demangle_sink sink;
  void *opaque;
  template_frame *templates;
  pending_modifier *modifiers;
  bool error;
  int depth;
  int lambda_count;
  int pack_index;
  unsigned long flush_count;
  path_entry *path;
  saved_scope *scopes;
  int next_scope;
  int scope_capacity;
  template_frame *frames;
  int next_frame;
  int frame_capacity;
  demangle_node *current_template;
  std::size_t emitted;
  bool output_limited;
};

demangle_node *left_of(const demangle_node *node) { return node->u.pair.left; }
demangle_node *right_of(const demangle_node *node) { return node->u.pair.right; }

bool is_cv_kind(demangle_node_kind kind)
{
  return kind == DN_RESTRICT || kind == DN_VOLATILE || kind == DN_CONST;
}

// ---- Output ----

void flush(demangle_print_state *ps)
{
  ps->staging[ps->used] = '\0';
  ps->sink(ps->staging, ps->used, ps->opaque);
  ps->used = 0;
  ++ps->flush_count;
}

void emit_char(demangle_print_state *ps, char c)
{
  if (ps->used == kStagingSize - 1) flush(ps);
  ps->staging[ps->used++] = c;
  ps->last = c;
  if (++ps->emitted > kMaxOutput && ps->output_limited) ps->error = true;
}

void emit_text(demangle_print_state *ps, const char *text, std::size_t length)
{
  for (std::size_t i = 0; i < length; ++i) emit_char(ps, text[i]);
}

void emit_string(demangle_print_state *ps, const char *text) { emit_text(ps, text, std::strlen(text)); }

void emit_number(demangle_print_state *ps, long long value)
{
  char digits[24];
  int count = 0;
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) emit_char(ps, '-');
  while (count > 0) emit_char(ps, digits[--count]);
}

// Java names spell bytes as __U<hex>_.
void emit_java_identifier(demangle_print_state *ps, const char *text, int length)
{
  const char *end = text + length;
  for (const char *p = text; p < end; ++p) {
    if (end - p > 3 && p[0] == '_' && p[1] == '_' && p[2] == 'U') {
      unsigned value = 0;
      const char *q = p + 3;
      for (; q < end && hex_digit_p(static_cast<unsigned char>(*q)); ++q) {
        if (value < 256) value = value * 16 + hex_value(static_cast<unsigned char>(*q));
      }
      if (q < end && *q == '_' && q > p + 3 && value < 256) {
        emit_char(ps, static_cast<char>(value));
        p = q;
        continue;
      }
    }
    emit_char(ps, *p);
  }
}

// ---- Templates and packs ----

demangle_node *template_argument_at(demangle_node *args, long long index)
{
  if (index < 0) return args;
  demangle_node *cell = args;
  for (; cell; cell = right_of(cell)) {
    if (cell->kind != DN_TEMPLATE_ARGUMENT_LIST) return nullptr;
    if (index <= 0) break;
    --index;
  }
  if (index != 0 || !cell) return nullptr;
  return left_of(cell);
}

demangle_node *lookup_template_argument(demangle_print_state *ps, const demangle_node *param)
{
  if (!ps->templates || !ps->templates->template_node || ps->templates->template_node->kind != DN_TEMPLATE) {
    ps->error = true;
    return nullptr;
  }
  return template_argument_at(right_of(ps->templates->template_node), param->u.number);
}

demangle_node *pack_element(demangle_node *pack, int index) { return template_argument_at(pack, index); }

int pack_length(const demangle_node *pack)
{
  int count = 0;
  while (pack && pack->kind == DN_TEMPLATE_ARGUMENT_LIST && left_of(pack)) {
    ++count;
    pack = right_of(pack);
  }
  return count;
}

demangle_node *find_pack_within(demangle_print_state *ps, demangle_node *node, int depth, int *steps)
{
  if (!node) return nullptr;
  if (depth > DEMANGLE_MAX_PRINT_DEPTH || ++*steps > kMaxPackSearchSteps) {
    ps->error = true;
    return nullptr;
  }
  switch (node->kind) {
    case DN_TEMPLATE_PARAM: {
      demangle_node *arg = lookup_template_argument(ps, node);
      return arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST ? arg : nullptr;
    }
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
      demangle_node *pack = find_pack_within(ps, left_of(node), depth + 1, steps);
      return pack ? pack : find_pack_within(ps, right_of(node), depth + 1, steps);
    }
  }
}

demangle_node *find_pack(demangle_print_state *ps, demangle_node *pattern)
{
  int steps = 0;
  return find_pack_within(ps, pattern, 0, &steps);
}

// Arguments of sizeof...(args), counting the elements of expanded packs.
int arguments_length(demangle_print_state *ps, const demangle_node *list)
{
  int count = 0;
  for (; list && list->kind == DN_TEMPLATE_ARGUMENT_LIST; list = right_of(list)) {
    demangle_node *element = left_of(list);
    if (!element) break;
    if (element->kind == DN_PACK_EXPANSION)
      count += pack_length(find_pack(ps, left_of(element)));
    else
      ++count;
  }
  return count;
}

saved_scope *find_saved_scope(demangle_print_state *ps, const demangle_node *container)
{
  for (int i = 0; i < ps->next_scope; ++i) {
    if (ps->scopes[i].container == container) return &ps->scopes[i];
  }
  return nullptr;
}

void save_scope(demangle_print_state *ps, demangle_node *container)
{
  if (ps->next_scope >= ps->scope_capacity) {
    ps->error = true;
    return;
  }
  saved_scope *scope = &ps->scopes[ps->next_scope++];
  scope->container = container;
  template_frame **link = &scope->templates;
  for (template_frame *source = ps->templates; source; source = source->next) {
    if (ps->next_frame >= ps->frame_capacity) {
      ps->error = true;
      *link = nullptr;
      return;
    }
    template_frame *copy = &ps->frames[ps->next_frame++];
    copy->template_node = source->template_node;
    *link = copy;
    link = &copy->next;
  }
  *link = nullptr;
}

// ---- Counting pass ----

struct template_counts {
  int templates;
  int scopes;
};

void count_templates_and_scopes(demangle_node *node, int depth, template_counts *counts)
{
  if (!node || node->visits > 1 || depth > DEMANGLE_MAX_PRINT_DEPTH) return;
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
      count_templates_and_scopes(node->u.ctor_dtor.name, depth + 1, counts);
      return;
    case DN_VENDOR_OPERATOR:
      count_templates_and_scopes(node->u.vendor_operator.name, depth + 1, counts);
      return;
    case DN_LAMBDA:
    case DN_DEFAULT_ARGUMENT:
      count_templates_and_scopes(node->u.numbered.sub, depth + 1, counts);
      return;
    case DN_GLOBAL_CONSTRUCTORS:
    case DN_GLOBAL_DESTRUCTORS:
    case DN_MODULE_ENTITY:
      count_templates_and_scopes(left_of(node), depth + 1, counts);
      return;
    case DN_TEMPLATE:
      ++counts->templates;
      break;
    case DN_REFERENCE:
    case DN_RVALUE_REFERENCE:
      if (left_of(node) && left_of(node)->kind == DN_TEMPLATE_PARAM) ++counts->scopes;
      break;
    default:
      break;
  }
  count_templates_and_scopes(left_of(node), depth + 1, counts);
  count_templates_and_scopes(right_of(node), depth + 1, counts);
}

// ---- Nodes ----

void print_node(demangle_print_state *ps, unsigned options, demangle_node *node);
void print_function_type(demangle_print_state *ps, unsigned options, demangle_node *type, pending_modifier *mods);
void print_array_type(demangle_print_state *ps, unsigned options, demangle_node *type, pending_modifier *mods);

void print_subexpression(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  if (!node) {
    ps->error = true;
    return;
  }
  const bool simple = node->kind == DN_NAME || node->kind == DN_QUALIFIED_NAME ||
                      node->kind == DN_INITIALIZER_LIST || node->kind == DN_FUNCTION_PARAM;
  if (!simple) emit_char(ps, '(');
  print_node(ps, options, node);
  if (!simple) emit_char(ps, ')');
}

void print_expr_operator(demangle_print_state *ps, unsigned options, demangle_node *op)
{
  if (op && op->kind == DN_OPERATOR) {
    emit_text(ps, op->u.op->text, static_cast<std::size_t>(op->u.op->length));
    return;
  }
  print_node(ps, options, op);
}

void print_separator(demangle_print_state *ps, bool java)
{
  if (java)
    emit_char(ps, '.');
  else
    emit_string(ps, "::");
}

void print_default_argument_prefix(demangle_print_state *ps, const demangle_node *scope)
{
  emit_string(ps, "{default arg#");
  emit_number(ps, static_cast<long long>(scope->u.numbered.number) + 1);
  emit_string(ps, "}::");
}

void print_modifier(demangle_print_state *ps, unsigned options, demangle_node *mod)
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
      if (right_of(mod)) {
        emit_char(ps, '(');
        print_node(ps, options, right_of(mod));
        emit_char(ps, ')');
      }
      return;
    case DN_VENDOR_TYPE_QUALIFIER:
      emit_char(ps, ' ');
      print_node(ps, options, right_of(mod));
      return;
    case DN_POINTER:
      if (!(options & DEMANGLE_JAVA_STYLE)) emit_char(ps, '*');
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
      if (ps->last != '(') emit_char(ps, ' ');
      print_node(ps, options, left_of(mod));
      emit_string(ps, "::*");
      return;
    case DN_TYPED_NAME:
      print_node(ps, options, left_of(mod));
      return;
    case DN_VECTOR_TYPE:
      emit_string(ps, " __vector(");
      print_node(ps, options, left_of(mod));
      emit_char(ps, ')');
      return;
    default:
      print_node(ps, options, mod);
      return;
  }
}

void print_local_name_modifier(demangle_print_state *ps, unsigned options, demangle_node *local)
{
  pending_modifier *held = ps->modifiers;
  ps->modifiers = nullptr;
  print_node(ps, options, left_of(local));
  ps->modifiers = held;
  print_separator(ps, options & DEMANGLE_JAVA_STYLE);
  demangle_node *entity = right_of(local);
  if (entity && entity->kind == DN_DEFAULT_ARGUMENT) {
    print_default_argument_prefix(ps, entity);
    entity = entity->u.numbered.sub;
  }
  while (entity && is_member_function_qualifier(entity->kind)) entity = left_of(entity);
  print_node(ps, options, entity);
}

void print_modifier_list(demangle_print_state *ps, unsigned options, pending_modifier *mods, bool suffix)
{
  for (; mods && !ps->error; mods = mods->next) {
    if (mods->printed) continue;
    if (!suffix && is_member_function_qualifier(mods->mod->kind)) continue;
    mods->printed = true;
    template_frame *held = ps->templates;
    ps->templates = mods->templates;
    const demangle_node_kind kind = mods->mod->kind;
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

void print_function_type(demangle_print_state *ps, unsigned options, demangle_node *type, pending_modifier *mods)
{
  bool need_paren = false;
  bool need_space = false;
  for (pending_modifier *p = mods; p && !p->printed && !need_paren; p = p->next) {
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
    if (!need_space && ps->last != '(' && ps->last != '*') need_space = true;
    if (need_space && ps->last != ' ') emit_char(ps, ' ');
    emit_char(ps, '(');
  }
  pending_modifier *held = ps->modifiers;
  ps->modifiers = nullptr;
  print_modifier_list(ps, options, mods, false);
  if (need_paren) emit_char(ps, ')');
  emit_char(ps, '(');
  if (right_of(type)) print_node(ps, options, right_of(type));
  emit_char(ps, ')');
  print_modifier_list(ps, options, mods, true);
  ps->modifiers = held;
}

void print_array_type(demangle_print_state *ps, unsigned options, demangle_node *type, pending_modifier *mods)
{
  bool need_space = true;
  if (mods) {
    bool need_paren = false;
    for (pending_modifier *p = mods; p; p = p->next) {
      if (p->printed) continue;
      if (p->mod->kind == DN_ARRAY_TYPE)
        need_space = false;
      else
        need_paren = true;
      break;
    }
    if (need_paren) emit_string(ps, " (");
    print_modifier_list(ps, options, mods, false);
    if (need_paren) emit_char(ps, ')');
  }
  if (need_space) emit_char(ps, ' ');
  emit_char(ps, '[');
  if (left_of(type)) print_node(ps, options, left_of(type));
  emit_char(ps, ']');
}

void print_typed_name(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  pending_modifier entries[4];
  int count = 0;
  pending_modifier *held = ps->modifiers;
  ps->modifiers = nullptr;
  demangle_node *name = left_of(node);
  while (name) {
    if (count == 4) {
      ps->error = true;
      return;
    }
    entries[count] = {ps->modifiers, name, false, ps->templates};
    ps->modifiers = &entries[count++];
    if (!is_member_function_qualifier(name->kind)) break;
    name = left_of(name);
  }
  if (name && name->kind == DN_LOCAL_NAME) {
    name = right_of(name);
    if (name && name->kind == DN_DEFAULT_ARGUMENT) name = name->u.numbered.sub;
    while (name && is_member_function_qualifier(name->kind)) {
      if (count == 4) {
        ps->error = true;
        return;
      }
      entries[count] = entries[count - 1];
      entries[count].next = &entries[count - 1];
      ps->modifiers = &entries[count];
      entries[count - 1].mod = name;
      entries[count - 1].printed = false;
      entries[count - 1].templates = ps->templates;
      ++count;
      name = left_of(name);
    }
  }
  if (!name) {
    ps->modifiers = held;
    ps->error = true;
    return;
  }
  template_frame frame{ps->templates, name};
  const bool is_template = name->kind == DN_TEMPLATE;
  if (is_template) ps->templates = &frame;
  print_node(ps, options, right_of(node));
  if (is_template) ps->templates = frame.next;
  while (count > 0) {
    --count;
    if (entries[count].printed) continue;
    emit_char(ps, ' ');
    print_modifier(ps, options, entries[count].mod);
  }
  ps->modifiers = held;
}

void print_template(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *held_template = ps->current_template;
  pending_modifier *held_modifiers = ps->modifiers;
  ps->current_template = node;
  ps->modifiers = nullptr;
  demangle_node *name = left_of(node);
  if ((options & DEMANGLE_JAVA_STYLE) && name->kind == DN_NAME && name->u.name.length == 6 &&
      std::memcmp(name->u.name.text, "JArray", 6) == 0) {
    print_node(ps, options, right_of(node));
    emit_string(ps, "[]");
  } else {
    print_node(ps, options, name);
    if (ps->last == '<') emit_char(ps, ' ');
    emit_char(ps, '<');
    print_node(ps, options, right_of(node));
    if (ps->last == '>') emit_char(ps, ' ');
    emit_char(ps, '>');
  }
  ps->modifiers = held_modifiers;
  ps->current_template = held_template;
}

void print_conversion(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  emit_string(ps, "operator ");
  template_frame frame{ps->templates, ps->current_template};
  const bool scoped = ps->current_template != nullptr;
  if (scoped) ps->templates = &frame;
  demangle_node *type = left_of(node);
  if (type->kind != DN_TEMPLATE) {
    print_node(ps, options, type);
    if (scoped) ps->templates = frame.next;
    return;
  }
  print_node(ps, options, left_of(type));
  if (scoped) ps->templates = frame.next;
  if (ps->last == '<') emit_char(ps, ' ');
  emit_char(ps, '<');
  print_node(ps, options, right_of(type));
  if (ps->last == '>') emit_char(ps, ' ');
  emit_char(ps, '>');
}

// The head parameter `index` of the lambda being printed, or null.
demangle_node *lambda_head_param(demangle_print_state *ps, long long index)
{
  if (!ps->templates || !ps->templates->template_node) return nullptr;
  demangle_node *param = left_of(ps->templates->template_node);
  for (; param && index > 0; --index) param = right_of(param);
  return param;
}

void emit_lambda_parm_name(demangle_print_state *ps, const demangle_node *param, long long index)
{
  if (param && param->kind == DN_TEMPLATE_PACK_PARM) param = left_of(param);
  if (!param) {
    ps->error = true;
    return;
  }
  switch (param->kind) {
    case DN_TEMPLATE_TYPE_PARM: emit_string(ps, "$T"); break;
    case DN_TEMPLATE_NON_TYPE_PARM: emit_string(ps, "$N"); break;
    case DN_TEMPLATE_TEMPLATE_PARM: emit_string(ps, "$TT"); break;
    default:
      ps->error = true;
      return;
  }
  emit_number(ps, index);
}

void print_template_param(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  const long long index = node->u.number;
  if (ps->lambda_count > 0) {
    if (index + 1 < ps->lambda_count) {
      emit_lambda_parm_name(ps, lambda_head_param(ps, index), index);
      return;
    }
    emit_string(ps, "auto:");
    emit_number(ps, index + 1);
    return;
  }
  demangle_node *arg = lookup_template_argument(ps, node);
  if (arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST && ps->pack_index >= 0) arg = pack_element(arg, ps->pack_index);
  if (!arg) {
    ps->error = true;
    return;
  }
  template_frame *held = ps->templates;
  ps->templates = held->next;
  print_node(ps, options, arg);
  ps->templates = held;
}

void print_lambda(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *sub = node->u.numbered.sub;
  demangle_node *head = sub && sub->kind == DN_TEMPLATE_HEAD ? sub : nullptr;
  demangle_node *parameters = head ? right_of(head) : sub;
  emit_string(ps, "{lambda");
  int head_count = 0;
  if (head) {
    emit_char(ps, '<');
    for (demangle_node *param = left_of(head); param && !ps->error; param = right_of(param)) {
      if (head_count > 0) emit_string(ps, ", ");
      print_node(ps, options, param);
      emit_char(ps, ' ');
      emit_lambda_parm_name(ps, param, head_count++);
    }
    emit_char(ps, '>');
  }
  template_frame frame{ps->templates, head};
  ps->templates = &frame;
  const int held_count = ps->lambda_count;
  ps->lambda_count = 1 + head_count;
  emit_char(ps, '(');
  print_node(ps, options, parameters);
  emit_string(ps, ")#");
  ps->lambda_count = held_count;
  ps->templates = frame.next;
  emit_number(ps, static_cast<long long>(node->u.numbered.number) + 1);
  emit_char(ps, '}');
}

void print_list(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  if (left_of(node)) print_node(ps, options, left_of(node));
  if (!right_of(node)) return;
  if (ps->used >= kStagingSize - 2) flush(ps);
  emit_string(ps, ", ");
  const std::size_t used = ps->used;
  const unsigned long flushes = ps->flush_count;
  print_node(ps, options, right_of(node));
  if (ps->flush_count == flushes && ps->used == used) ps->used -= 2;
}

void print_pack_expansion(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *pattern = left_of(node);
  demangle_node *pack = ps->lambda_count > 0 ? nullptr : find_pack(ps, pattern);
  if (!pack) {
    print_subexpression(ps, options, pattern);
    emit_string(ps, "...");
    return;
  }
  const int length = pack_length(pack);
  for (int i = 0; i < length; ++i) {
    ps->pack_index = i;
    print_node(ps, options, pattern);
    if (i < length - 1) emit_string(ps, ", ");
  }
}

// A modifier node: pushed while its inner type prints, printed after it
// unless a function or array declarator printed it in place.
void print_as_modifier(demangle_print_state *ps, unsigned options, demangle_node *node, demangle_node *inner)
{
  pending_modifier entry{ps->modifiers, node, false, ps->templates};
  ps->modifiers = &entry;
  print_node(ps, options, inner);
  if (!entry.printed) print_modifier(ps, options, node);
  ps->modifiers = entry.next;
}

void print_cv_qualified(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  for (pending_modifier *p = ps->modifiers; p; p = p->next) {
    if (p->printed) continue;
    if (!is_cv_kind(p->mod->kind)) break;
    if (p->mod->kind == node->kind) {
      print_node(ps, options, left_of(node));
      return;
    }
  }
  print_as_modifier(ps, options, node, left_of(node));
}

bool is_on_path_above(const demangle_print_state *ps, const demangle_node *param, const demangle_node *reference)
{
  for (const path_entry *entry = ps->path; entry; entry = entry->parent) {
    if (entry->node == param || (entry->node == reference && entry != ps->path)) return true;
  }
  return false;
}

void print_reference(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *referent = left_of(node);
  demangle_node *inner = nullptr;
  template_frame *held_templates = ps->templates;
  if (ps->lambda_count == 0 && referent->kind == DN_TEMPLATE_PARAM) {
    saved_scope *scope = find_saved_scope(ps, referent);
    if (!scope) {
      save_scope(ps, referent);
      if (ps->error) return;
    } else if (!is_on_path_above(ps, referent, node)) {
      ps->templates = scope->templates;
    }
    demangle_node *arg = lookup_template_argument(ps, referent);
    if (arg && arg->kind == DN_TEMPLATE_ARGUMENT_LIST) arg = pack_element(arg, ps->pack_index);
    if (!arg) {
      ps->templates = held_templates;
      ps->error = true;
      return;
    }
    referent = arg;
  }
  if (referent->kind == DN_REFERENCE || referent->kind == node->kind)
    node = referent;
  else if (referent->kind == DN_RVALUE_REFERENCE)
    inner = left_of(referent);
  print_as_modifier(ps, options, node, inner ? inner : left_of(node));
  ps->templates = held_templates;
}

void print_array(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  pending_modifier entries[4];
  pending_modifier *held = ps->modifiers;
  entries[0] = {held, node, false, ps->templates};
  ps->modifiers = &entries[0];
  int count = 1;
  for (pending_modifier *p = held; p && is_cv_kind(p->mod->kind); p = p->next) {
    if (p->printed) continue;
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
  print_node(ps, options, right_of(node));
  ps->modifiers = held;
  if (entries[0].printed) return;
  while (count > 1) print_modifier(ps, options, entries[--count].mod);
  print_array_type(ps, options, node, ps->modifiers);
}

void print_function(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  const unsigned inner_options = options & ~(DEMANGLE_RETURN_AFTER | DEMANGLE_OMIT_RETURN);
  if (options & DEMANGLE_RETURN_AFTER) {
    print_function_type(ps, inner_options, node, ps->modifiers);
    if (left_of(node)) print_node(ps, inner_options, left_of(node));
    return;
  }
  if (left_of(node) && !(options & DEMANGLE_OMIT_RETURN)) {
    pending_modifier entry{ps->modifiers, node, false, ps->templates};
    ps->modifiers = &entry;
    print_node(ps, inner_options, left_of(node));
    ps->modifiers = entry.next;
    if (entry.printed) return;
    emit_char(ps, ' ');
  }
  print_function_type(ps, inner_options, node, ps->modifiers);
}

// ---- Expressions ----

bool is_element_init_operator(const demangle_node *op)
{
  return is_operator_code(op, "di") || is_operator_code(op, "dx") || is_operator_code(op, "dX");
}

bool is_element_init(const demangle_node *node)
{
  return node && (node->kind == DN_BINARY || node->kind == DN_TERNARY) && is_element_init_operator(left_of(node));
}

void print_fold_expression(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *operands = right_of(node);
  demangle_node *op = left_of(operands);
  demangle_node *first = right_of(operands);
  demangle_node *second = nullptr;
  if (first && first->kind == DN_TERNARY_SECOND) {
    second = right_of(first);
    first = left_of(first);
  }
  const int held = ps->pack_index;
  ps->pack_index = -1;
  switch (left_of(node)->u.op->code[1]) {
    case 'l':
      emit_string(ps, "(...");
      print_expr_operator(ps, options, op);
      print_subexpression(ps, options, first);
      emit_char(ps, ')');
      break;
    case 'r':
      emit_char(ps, '(');
      print_subexpression(ps, options, first);
      print_expr_operator(ps, options, op);
      emit_string(ps, "...)");
      break;
    default:
      emit_char(ps, '(');
      print_subexpression(ps, options, first);
      print_expr_operator(ps, options, op);
      emit_string(ps, "...");
      print_expr_operator(ps, options, op);
      print_subexpression(ps, options, second);
      emit_char(ps, ')');
      break;
  }
  ps->pack_index = held;
}

void print_element_init(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  const char which = left_of(node)->u.op->code[1];
  demangle_node *operands = right_of(node);
  demangle_node *designator = left_of(operands);
  demangle_node *value = right_of(operands);
  emit_char(ps, which == 'i' ? '.' : '[');
  print_node(ps, options, designator);
  if (which == 'X') {
    emit_string(ps, " ... ");
    if (!value) {
      ps->error = true;
      return;
    }
    print_node(ps, options, left_of(value));
    value = right_of(value);
  }
  if (which != 'i') emit_char(ps, ']');
  if (is_element_init(value)) {
    print_node(ps, options, value);
    return;
  }
  emit_char(ps, '=');
  print_subexpression(ps, options, value);
}

bool is_fold_operator(const demangle_node *op) { return op && op->kind == DN_OPERATOR && op->u.op->code[0] == 'f'; }

void print_unary(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *op = left_of(node);
  demangle_node *operand = right_of(node);
  if (is_operator_code(op, "ad") && operand->kind == DN_TYPED_NAME && left_of(operand)->kind == DN_QUALIFIED_NAME &&
      right_of(operand)->kind == DN_FUNCTION_TYPE)
    operand = left_of(operand);
  if (op->kind == DN_OPERATOR && operand->kind == DN_OPERAND_PAIR) {
    print_subexpression(ps, options, left_of(operand));
    print_expr_operator(ps, options, op);
    return;
  }
  if (is_operator_code(op, "sZ")) {
    emit_number(ps, pack_length(find_pack(ps, operand)));
    return;
  }
  if (is_operator_code(op, "sP")) {
    emit_number(ps, arguments_length(ps, operand));
    return;
  }
  if (op->kind == DN_CAST) {
    emit_char(ps, '(');
    print_node(ps, options, left_of(op));
    emit_char(ps, ')');
  } else {
    print_expr_operator(ps, options, op);
  }
  if (is_operator_code(op, "gs")) {
    print_node(ps, options, operand);
  } else if (is_operator_code(op, "st")) {
    emit_char(ps, '(');
    print_node(ps, options, operand);
    emit_char(ps, ')');
  } else {
    print_subexpression(ps, options, operand);
  }
}

void print_binary(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *op = left_of(node);
  demangle_node *operands = right_of(node);
  if (operands->kind != DN_OPERAND_PAIR || op->kind != DN_OPERATOR) {
    ps->error = true;
    return;
  }
  if (is_operator_code(op, "sc") || is_operator_code(op, "dc") || is_operator_code(op, "cc") || is_operator_code(op, "rc")) {
    print_expr_operator(ps, options, op);
    emit_char(ps, '<');
    print_node(ps, options, left_of(operands));
    emit_string(ps, ">(");
    print_node(ps, options, right_of(operands));
    emit_char(ps, ')');
    return;
  }
  if (is_fold_operator(op)) {
    print_fold_expression(ps, options, node);
    return;
  }
  if (is_element_init_operator(op)) {
    print_element_init(ps, options, node);
    return;
  }
  const bool greater = op->u.op->length == 1 && op->u.op->text[0] == '>';
  const bool call = is_operator_code(op, "cl");
  if (greater) emit_char(ps, '(');
  demangle_node *left = left_of(operands);
  if (call && left && left->kind == DN_TYPED_NAME) {
    if (right_of(left)->kind != DN_FUNCTION_TYPE) ps->error = true;
    print_subexpression(ps, options, left_of(left));
  } else {
    print_subexpression(ps, options, left);
  }
  if (is_operator_code(op, "ix")) {
    emit_char(ps, '[');
    print_node(ps, options, right_of(operands));
    emit_char(ps, ']');
  } else {
    if (!call) print_expr_operator(ps, options, op);
    print_subexpression(ps, options, right_of(operands));
  }
  if (greater) emit_char(ps, ')');
}

void print_ternary(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *op = left_of(node);
  demangle_node *first_pair = right_of(node);
  if (op->kind != DN_OPERATOR || first_pair->kind != DN_TERNARY_FIRST || !right_of(first_pair) ||
      right_of(first_pair)->kind != DN_TERNARY_SECOND) {
    ps->error = true;
    return;
  }
  if (is_fold_operator(op)) {
    print_fold_expression(ps, options, node);
    return;
  }
  if (is_element_init_operator(op)) {
    print_element_init(ps, options, node);
    return;
  }
  demangle_node *first = left_of(first_pair);
  demangle_node *second = left_of(right_of(first_pair));
  demangle_node *third = right_of(right_of(first_pair));
  if (is_operator_code(op, "qu")) {
    print_subexpression(ps, options, first);
    print_expr_operator(ps, options, op);
    print_subexpression(ps, options, second);
    emit_string(ps, " : ");
    print_subexpression(ps, options, third);
    return;
  }
  emit_string(ps, "new ");
  if (first && left_of(first)) {
    print_subexpression(ps, options, first);
    emit_char(ps, ' ');
  }
  print_node(ps, options, second);
  if (third) print_subexpression(ps, options, third);
}

void print_literal(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  demangle_node *type = left_of(node);
  demangle_node *value = right_of(node);
  const bool negative = node->kind == DN_NEGATIVE_LITERAL;
  literal_style style = LITERAL_DEFAULT;
  if (type->kind == DN_BUILTIN_TYPE) {
    style = type->u.builtin->style;
    static constexpr const char *kSuffixes[] = {"", "", "u", "l", "ul", "ll", "ull"};
    if (style >= LITERAL_INT && style <= LITERAL_UNSIGNED_LONG_LONG && value->kind == DN_NAME) {
      if (negative) emit_char(ps, '-');
      print_node(ps, options, value);
      emit_string(ps, kSuffixes[style]);
      return;
    }
    if (style == LITERAL_BOOL && !negative && value->kind == DN_NAME && value->u.name.length == 1 &&
        (value->u.name.text[0] == '0' || value->u.name.text[0] == '1')) {
      emit_string(ps, value->u.name.text[0] == '1' ? "true" : "false");
      return;
    }
  }
  emit_char(ps, '(');
  print_node(ps, options, type);
  emit_char(ps, ')');
  if (negative) emit_char(ps, '-');
  if (style == LITERAL_FLOAT) emit_char(ps, '[');
  print_node(ps, options, value);
  if (style == LITERAL_FLOAT) emit_char(ps, ']');
}

// ---- Dispatch ----

const char *special_name_prefix(demangle_node_kind kind)
{
  switch (kind) {
    case DN_VTABLE: return "vtable for ";
    case DN_VTT: return "VTT for ";
    case DN_TYPEINFO: return "typeinfo for ";
    case DN_TYPEINFO_NAME: return "typeinfo name for ";
    case DN_TYPEINFO_FN: return "typeinfo fn for ";
    case DN_THUNK: return "non-virtual thunk to ";
    case DN_VIRTUAL_THUNK: return "virtual thunk to ";
    case DN_COVARIANT_THUNK: return "covariant return thunk to ";
    case DN_JAVA_CLASS: return "java Class for ";
    case DN_GUARD: return "guard variable for ";
    case DN_TLS_INIT: return "TLS init function for ";
    case DN_TLS_WRAPPER: return "TLS wrapper function for ";
    case DN_HIDDEN_ALIAS: return "hidden alias for ";
    case DN_TRANSACTION_CLONE: return "transaction clone for ";
    case DN_NON_TRANSACTION_CLONE: return "non-transaction clone for ";
    case DN_GLOBAL_CONSTRUCTORS: return "global constructors keyed to ";
    case DN_GLOBAL_DESTRUCTORS: return "global destructors keyed to ";
    case DN_TEMPLATE_PARAM_OBJECT: return "template parameter object for ";
    case DN_MODULE_INIT: return "initializer for module ";
    case DN_JAVA_RESOURCE: return "java resource ";
    default: return nullptr;
  }
}

void print_joined(demangle_print_state *ps, unsigned options, demangle_node *left, const char *between,
                  demangle_node *right)
{
  print_node(ps, options, left);
  emit_string(ps, between);
  print_node(ps, options, right);
}

void print_scoped_name(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  print_node(ps, options, left_of(node));
  print_separator(ps, options & DEMANGLE_JAVA_STYLE);
  demangle_node *entity = right_of(node);
  if (entity->kind == DN_DEFAULT_ARGUMENT) {
    print_default_argument_prefix(ps, entity);
    entity = entity->u.numbered.sub;
  }
  print_node(ps, options, entity);
}

void print_template_head(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  emit_char(ps, '<');
  for (demangle_node *param = left_of(node); param && !ps->error; param = right_of(param)) {
    if (param != left_of(node)) emit_string(ps, ", ");
    print_node(ps, options, param);
  }
  emit_char(ps, '>');
}

void print_structured_binding(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  emit_char(ps, '[');
  for (demangle_node *binding = node; binding && !ps->error; binding = right_of(binding)) {
    if (binding != node) emit_string(ps, ", ");
    print_node(ps, options, left_of(binding));
  }
  emit_char(ps, ']');
}

void print_node_body(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  if (ps->error) return;
  if (const char *prefix = special_name_prefix(node->kind)) {
    emit_string(ps, prefix);
    print_node(ps, options, left_of(node));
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
      print_joined(ps, options, left_of(node), "-in-", right_of(node));
      return;
    case DN_REFERENCE_TEMPORARY:
      emit_string(ps, "reference temporary #");
      print_joined(ps, options, right_of(node), " for ", left_of(node));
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
      print_as_modifier(ps, options, node, left_of(node));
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
      if (node->u.extended_builtin.suffix) emit_char(ps, node->u.extended_builtin.suffix);
      return;
    case DN_VENDOR_TYPE:
      print_node(ps, options, left_of(node));
      return;
    case DN_FUNCTION_TYPE:
      print_function(ps, options, node);
      return;
    case DN_ARRAY_TYPE:
      print_array(ps, options, node);
      return;
    case DN_POINTER_TO_MEMBER:
    case DN_VECTOR_TYPE:
      print_as_modifier(ps, options, node, right_of(node));
      return;
    case DN_ARGUMENT_LIST:
    case DN_TEMPLATE_ARGUMENT_LIST:
      print_list(ps, options, node);
      return;
    case DN_INITIALIZER_LIST:
      if (left_of(node)) print_node(ps, options, left_of(node));
      emit_char(ps, '{');
      print_node(ps, options, right_of(node));
      emit_char(ps, '}');
      return;
    case DN_OPERATOR: {
      const operator_info *op = node->u.op;
      std::size_t length = static_cast<std::size_t>(op->length);
      emit_string(ps, "operator");
      if (op->text[0] >= 'a' && op->text[0] <= 'z') emit_char(ps, ' ');
      if (length > 0 && op->text[length - 1] == ' ') --length;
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
      print_expr_operator(ps, options, left_of(node));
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
      print_node(ps, options, left_of(node));
      emit_char(ps, '(');
      print_node(ps, options, right_of(node));
      emit_char(ps, ')');
      return;
    case DN_COMPOUND_NAME:
      print_joined(ps, options, left_of(node), "", right_of(node));
      return;
    case DN_CHARACTER:
      emit_char(ps, static_cast<char>(node->u.character));
      return;
    case DN_NUMBER:
      emit_number(ps, static_cast<std::int32_t>(node->u.number));
      return;
    case DN_DECLTYPE:
      emit_string(ps, "decltype (");
      print_node(ps, options, left_of(node));
      emit_char(ps, ')');
      return;
    case DN_LAMBDA:
      print_lambda(ps, options, node);
      return;
    case DN_UNNAMED_TYPE:
      emit_string(ps, "{unnamed type#");
      emit_number(ps, node->u.number + 1);
      emit_char(ps, '}');
      return;
    case DN_PACK_EXPANSION:
      print_pack_expansion(ps, options, node);
      return;
    case DN_TAGGED_NAME:
      print_joined(ps, options, left_of(node), "[abi:", right_of(node));
      emit_char(ps, ']');
      return;
    case DN_CLONE:
      print_joined(ps, options, left_of(node), " [clone ", right_of(node));
      emit_char(ps, ']');
      return;
    case DN_STRUCTURED_BINDING:
      print_structured_binding(ps, options, node);
      return;
    case DN_MODULE_NAME:
      if (left_of(node)) {
        print_joined(ps, options, left_of(node), ".", right_of(node));
        return;
      }
      print_node(ps, options, right_of(node));
      return;
    case DN_MODULE_PARTITION:
      if (left_of(node)) print_node(ps, options, left_of(node));
      emit_char(ps, ':');
      print_node(ps, options, right_of(node));
      return;
    case DN_MODULE_ENTITY:
      print_joined(ps, options, left_of(node), "@", right_of(node));
      return;
    case DN_TEMPLATE_HEAD:
      print_template_head(ps, options, node);
      return;
    case DN_TEMPLATE_TYPE_PARM:
      emit_string(ps, "typename");
      return;
    case DN_TEMPLATE_NON_TYPE_PARM:
      print_node(ps, options, left_of(node));
      return;
    case DN_TEMPLATE_TEMPLATE_PARM:
      emit_string(ps, "template");
      print_node(ps, options, left_of(node));
      emit_string(ps, " class");
      return;
    case DN_TEMPLATE_PACK_PARM:
      print_node(ps, options, left_of(node));
      emit_string(ps, "...");
      return;
    default:
      ps->error = true;
      return;
  }
}

void print_node(demangle_print_state *ps, unsigned options, demangle_node *node)
{
  if (!node || node->printing > 1 || ps->depth >= DEMANGLE_MAX_PRINT_DEPTH) {
    ps->error = true;
    return;
  }
  ++node->printing;
  ++ps->depth;
  path_entry self{node, ps->path};
  ps->path = &self;
  print_node_body(ps, options, node);
  ps->path = self.parent;
  --ps->depth;
  --node->printing;
}

void null_sink(const char *, std::size_t, void *) {}

}  // namespace

int print_tree_callback(unsigned options, demangle_node *root, demangle_sink sink, void *opaque)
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

  template_counts counts{0, 0};
  count_templates_and_scopes(root, 0, &counts);
  const long long scope_count = counts.scopes > 0 ? counts.scopes : 1;
  const long long frame_count = scope_count * (counts.templates > 0 ? counts.templates : 1);

  saved_scope stack_scopes[kStackScopes];
  template_frame stack_frames[kStackFrames];
  std::unique_ptr<saved_scope[]> heap_scopes;
  std::unique_ptr<template_frame[]> heap_frames;
  ps.scopes = stack_scopes;
  ps.frames = stack_frames;
  ps.scope_capacity = kStackScopes;
  ps.frame_capacity = kStackFrames;
  if (scope_count > kStackScopes) {
    heap_scopes.reset(new (std::nothrow) saved_scope[scope_count]);
    ps.scopes = heap_scopes.get();
    ps.scope_capacity = static_cast<int>(scope_count);
  }
  if (frame_count > kStackFrames) {
    const long long capped = frame_count < (1LL << 24) ? frame_count : (1LL << 24);
    heap_frames.reset(new (std::nothrow) template_frame[capped]);
    ps.frames = heap_frames.get();
    ps.frame_capacity = static_cast<int>(capped);
  }
  ps.next_scope = 0;
  ps.next_frame = 0;
  if (!ps.scopes || !ps.frames) ps.error = true;

  print_node(&ps, options, root);
  flush(&ps);
  return ps.error ? 0 : 1;
}

void growable_text_append(const char *text, std::size_t length, void *growable)
{
  growable_text *gt = static_cast<growable_text *>(growable);
  if (gt->allocation_failed) return;
  const std::size_t need = gt->length + length + 1;
  if (need > gt->capacity) {
    std::size_t capacity = gt->capacity == 0 ? 2 : gt->capacity;
    while (capacity < need) capacity *= 2;
    char *grown = static_cast<char *>(std::realloc(gt->text, capacity));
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

char *print_tree(unsigned options, demangle_node *root, std::size_t estimate, std::size_t *capacity_out)
{
  growable_text gt{nullptr, 0, 0, false};
  if (estimate > 0) {
    std::size_t capacity = 2;
    while (capacity < estimate) capacity *= 2;
    gt.text = static_cast<char *>(std::malloc(capacity));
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
