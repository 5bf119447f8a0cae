// Demangling of C++ symbol names mangled by the Itanium C++ ABI scheme.
//
// A demangling parses the mangled text into a graph of demangle_node
// records taken from a pool on the caller's stack, then prints the graph
// through a sink. No global state; the tables are constant.
#pragma once

#include <cstddef>
#include <cstdint>

// Options, passed to every entry. Other bits are ignored.
enum : unsigned {
    DEMANGLE_SHOW_PARAMETERS = 0x1,
    DEMANGLE_ANSI_QUALIFIERS = 0x2,
    DEMANGLE_JAVA_STYLE = 0x4,
    DEMANGLE_FULL_STD_NAMES = 0x8,
    DEMANGLE_ALLOW_TYPES = 0x10,
    DEMANGLE_RETURN_AFTER = 0x20,
    DEMANGLE_OMIT_RETURN = 0x40,
    DEMANGLE_ITANIUM_SCHEME = 0x4000,
    DEMANGLE_NO_DEPTH_LIMIT = 0x40000,
};

// Longest input accepted without DEMANGLE_NO_DEPTH_LIMIT.
constexpr int DEMANGLE_MAX_INPUT_LENGTH = 1024;
// Deepest function-type nesting accepted without DEMANGLE_NO_DEPTH_LIMIT.
constexpr int DEMANGLE_MAX_FUNCTION_NESTING = 2048;
// Deepest node nesting the printer follows.
constexpr int DEMANGLE_MAX_PRINT_DEPTH = 1024;

// ---- Vocabulary tables ----

enum literal_style {
    LITERAL_DEFAULT,
    LITERAL_INT,
    LITERAL_UNSIGNED,
    LITERAL_LONG,
    LITERAL_UNSIGNED_LONG,
    LITERAL_LONG_LONG,
    LITERAL_UNSIGNED_LONG_LONG,
    LITERAL_BOOL,
    LITERAL_FLOAT,
    LITERAL_VOID,
};

struct operator_info {
    const char* code;  // two characters
    const char* text;
    int length;
    int operand_count;
};

struct builtin_type_info {
    const char* name;
    int name_length;
    const char* java_name;
    int java_name_length;
    literal_style style;
};

struct std_abbreviation_info {
    char code;
    const char* short_text;
    int short_length;
    const char* full_text;
    int full_length;
    const char* last_name;  // null for St
    int last_name_length;
};

constexpr int DEMANGLE_OPERATOR_COUNT = 72;
constexpr int DEMANGLE_BUILTIN_TYPE_COUNT = 36;
constexpr int DEMANGLE_STD_ABBREVIATION_COUNT = 7;
// Rows of the built-in type table beyond the letters.
constexpr int BUILTIN_ROW_DECIMAL32 = 26;
constexpr int BUILTIN_ROW_NULLPTR = 33;
constexpr int BUILTIN_ROW_FLOAT_N = 34;
constexpr int BUILTIN_ROW_BFLOAT16 = 35;

extern const operator_info demangle_operators[DEMANGLE_OPERATOR_COUNT];
extern const builtin_type_info demangle_builtin_types[DEMANGLE_BUILTIN_TYPE_COUNT];
extern const std_abbreviation_info demangle_std_abbreviations[DEMANGLE_STD_ABBREVIATION_COUNT];

// Binary search by the two code characters; null when absent.
const operator_info* find_operator(char first, char second);

// Expression-only operators outside the operator table: noexcept (nx) and
// typeid of a type (ti) or of an expression (te). Null for other codes.
const operator_info* find_keyword_operator(char first, char second);
// Row of a one-letter built-in type code; null for letters without a row.
const builtin_type_info* find_builtin_type(char letter);
// Row of the abbreviation S<letter>; null when there is none.
const std_abbreviation_info* find_std_abbreviation(char letter);

// ---- Nodes ----

enum demangle_node_kind {
    DN_NAME,
    DN_QUALIFIED_NAME,
    DN_LOCAL_NAME,
    DN_TYPED_NAME,
    DN_TEMPLATE,
    DN_TEMPLATE_PARAM,
    DN_FUNCTION_PARAM,
    DN_CTOR,
    DN_DTOR,
    DN_VTABLE,
    DN_VTT,
    DN_CONSTRUCTION_VTABLE,
    DN_TYPEINFO,
    DN_TYPEINFO_NAME,
    DN_TYPEINFO_FN,
    DN_THUNK,
    DN_VIRTUAL_THUNK,
    DN_COVARIANT_THUNK,
    DN_JAVA_CLASS,
    DN_GUARD,
    DN_TLS_INIT,
    DN_TLS_WRAPPER,
    DN_REFERENCE_TEMPORARY,
    DN_HIDDEN_ALIAS,
    DN_STD_ABBREVIATION,
    DN_RESTRICT,
    DN_VOLATILE,
    DN_CONST,
    DN_RESTRICT_THIS,
    DN_VOLATILE_THIS,
    DN_CONST_THIS,
    DN_REFERENCE_THIS,
    DN_RVALUE_REFERENCE_THIS,
    DN_VENDOR_TYPE_QUALIFIER,
    DN_POINTER,
    DN_REFERENCE,
    DN_RVALUE_REFERENCE,
    DN_COMPLEX,
    DN_IMAGINARY,
    DN_BUILTIN_TYPE,
    DN_VENDOR_TYPE,
    DN_FUNCTION_TYPE,
    DN_ARRAY_TYPE,
    DN_POINTER_TO_MEMBER,
    DN_FIXED_TYPE,
    DN_VECTOR_TYPE,
    DN_ARGUMENT_LIST,
    DN_TEMPLATE_ARGUMENT_LIST,
    DN_TEMPLATE_PARAM_OBJECT,
    DN_INITIALIZER_LIST,
    DN_OPERATOR,
    DN_VENDOR_OPERATOR,
    DN_CAST,
    DN_CONVERSION,
    DN_NULLARY,
    DN_UNARY,
    DN_BINARY,
    DN_OPERAND_PAIR,
    DN_TERNARY,
    DN_TERNARY_FIRST,
    DN_TERNARY_SECOND,
    DN_LITERAL,
    DN_NEGATIVE_LITERAL,
    DN_VENDOR_EXPRESSION,
    DN_JAVA_RESOURCE,
    DN_COMPOUND_NAME,
    DN_CHARACTER,
    DN_NUMBER,
    DN_DECLTYPE,
    DN_GLOBAL_CONSTRUCTORS,
    DN_GLOBAL_DESTRUCTORS,
    DN_LAMBDA,
    DN_DEFAULT_ARGUMENT,
    DN_UNNAMED_TYPE,
    DN_TRANSACTION_CLONE,
    DN_NON_TRANSACTION_CLONE,
    DN_PACK_EXPANSION,
    DN_TAGGED_NAME,
    DN_TRANSACTION_SAFE,
    DN_CLONE,
    DN_NOEXCEPT,
    DN_THROW_SPEC,
    DN_STRUCTURED_BINDING,
    DN_MODULE_NAME,
    DN_MODULE_PARTITION,
    DN_MODULE_ENTITY,
    DN_MODULE_INIT,
    DN_TEMPLATE_HEAD,
    DN_TEMPLATE_TYPE_PARM,
    DN_TEMPLATE_NON_TYPE_PARM,
    DN_TEMPLATE_TEMPLATE_PARM,
    DN_TEMPLATE_PACK_PARM,
    DN_EXTENDED_BUILTIN_TYPE,
};

struct demangle_node {
    demangle_node_kind kind;
    std::int32_t printing;  // times on the printer's current path
    std::int32_t visits;    // visits of the printer's counting pass
    union {
        struct {
            const char* text;
            std::int32_t length;
        } name;
        struct {
            demangle_node* left;
            demangle_node* right;
        } pair;
        std::int64_t number;
        std::uint32_t character;
        const operator_info* op;
        struct {
            std::int32_t operand_count;
            demangle_node* name;
        } vendor_operator;
        const builtin_type_info* builtin;
        struct {
            const builtin_type_info* row;
            std::int16_t number;
            char suffix;
        } extended_builtin;
        struct {
            std::int32_t kind;  // 1-5
            demangle_node* name;
        } ctor_dtor;
        struct {
            demangle_node* sub;
            std::int32_t number;
        } numbered;
    } u;
};

// True when `node` is the table operator with this two-character code.
inline bool is_operator_code(const demangle_node* node, const char* code)
{
    return node && node->kind == DN_OPERATOR && node->u.op->code[0] == code[0] && node->u.op->code[1] == code[1];
}

// True for the member-function qualifier kinds.
bool is_member_function_qualifier(demangle_node_kind kind);

// Build nodes in caller-owned storage; 1 on success, 0 for bad arguments.
int fill_name_node(demangle_node* node, const char* text, int length);
int fill_vendor_operator_node(demangle_node* node, int operand_count, demangle_node* name);
int fill_ctor_node(demangle_node* node, int kind, demangle_node* name);
int fill_dtor_node(demangle_node* node, int kind, demangle_node* name);

// ---- Parsing ----

struct demangle_parse_state {
    const char* start;
    const char* end;
    unsigned options;
    const char* cursor;
    demangle_node* pool;
    int next_node;
    int pool_capacity;
    demangle_node** substitutions;
    int next_substitution;
    int substitution_capacity;
    demangle_node* last_name;
    bool in_expression;
    bool in_conversion;
    int unresolved_mode;  // 1 current form first, -1 retry possible, 0 older form only
    int function_nesting;
    // Nodes taken so far, counting those given back by backtracking: bounds
    // the work of nested tentative reads.
    long nodes_taken;
    // Levels of the recursive descent now open.
    int recursion_depth;
};

// Nodes one parse may take, backtracked ones included.
constexpr long DEMANGLE_MAX_NODES_TAKEN = 1L << 17;

// Deepest recursion of a parse, whatever the options: a tree that deep
// could not be printed anyway, and the call stack stays small.
constexpr int DEMANGLE_MAX_PARSE_RECURSION = 2 * DEMANGLE_MAX_PRINT_DEPTH;

// One level of the recursive descent, open for the guard's lifetime;
// `entered` is false past the ceiling, where the step must fail.
class parse_recursion_guard {
public:
    explicit parse_recursion_guard(demangle_parse_state* state) : state_(state) { ++state_->recursion_depth; }
    ~parse_recursion_guard() { --state_->recursion_depth; }
    parse_recursion_guard(const parse_recursion_guard&) = delete;
    parse_recursion_guard& operator=(const parse_recursion_guard&) = delete;
    bool entered() const { return state_->recursion_depth <= DEMANGLE_MAX_PARSE_RECURSION; }

private:
    demangle_parse_state* state_;
};

void init_parse_state(const char* input, unsigned options, std::size_t length, demangle_parse_state* state);

// Node constructors of a parse: null when the pool is full or a required
// child is missing.
demangle_node* make_node(demangle_parse_state* state, demangle_node_kind kind, demangle_node* left,
                         demangle_node* right);
demangle_node* make_name_node(demangle_parse_state* state, const char* text, int length);
// The next pool node with its counts cleared and its payload unset.
demangle_node* take_pool_node(demangle_parse_state* state, demangle_node_kind kind);

// Letters of the mangling grammar, in ASCII whatever the locale.
inline bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

// Cursor of a parse; the character past the end reads as NUL.
inline char parse_peek(const demangle_parse_state* state) { return state->cursor < state->end ? *state->cursor : '\0'; }
inline char parse_peek_next(const demangle_parse_state* state)
{
    return state->cursor + 1 < state->end ? state->cursor[1] : '\0';
}
inline void parse_advance(demangle_parse_state* state, int count)
{
    state->cursor = state->end - state->cursor < count ? state->end : state->cursor + count;
}
// Consumes `c` when it comes next.
inline bool parse_accept(demangle_parse_state* state, char c)
{
    if (parse_peek(state) != c)
        return false;
    ++state->cursor;
    return true;
}

// Steps of the recursive descent; each yields null on failure.
int parse_number(demangle_parse_state* state);
int parse_compact_number(demangle_parse_state* state);
// A sequence number in base 36 (digits, then A-Z) and '_': 0 for a lone '_',
// else the value + 1; -1 when malformed or beyond 32 bits.
std::int64_t parse_seq_id(demangle_parse_state* state);
bool add_substitution(demangle_parse_state* state, demangle_node* node);
demangle_node* make_number_node(demangle_parse_state* state, std::int64_t number);
demangle_node* parse_source_name(demangle_parse_state* state);
demangle_node* parse_substitution(demangle_parse_state* state, bool in_prefix);
bool parse_module_name(demangle_parse_state* state, demangle_node** module);
demangle_node* parse_template_param(demangle_parse_state* state);
bool parse_call_offset(demangle_parse_state* state, char kind);
demangle_node* parse_ref_qualifier(demangle_parse_state* state, demangle_node* inner);
bool parse_discriminator(demangle_parse_state* state);
demangle_node* parse_type(demangle_parse_state* state);
// The cv-qualifier chain; returns where the qualified node goes, or null.
demangle_node** parse_cv_qualifiers(demangle_parse_state* state, demangle_node** chain, bool member_function);
bool next_is_cv_qualifier(const demangle_parse_state* state);
demangle_node* parse_function_type(demangle_parse_state* state);
demangle_node* parse_bare_function_type(demangle_parse_state* state, bool has_return_type);
demangle_node* parse_parameter_types(demangle_parse_state* state);
demangle_node* parse_template_args(demangle_parse_state* state);
// The arguments after their opening I or J, up to E (also sP and vendor
// expressions); the last name is kept.
demangle_node* parse_template_args_to_end(demangle_parse_state* state);
demangle_node* parse_template_arg(demangle_parse_state* state);
demangle_node* parse_template_head(demangle_parse_state* state);
demangle_node* parse_template_head_param(demangle_parse_state* state);
bool next_is_template_head_param(const demangle_parse_state* state);
demangle_node* parse_expression(demangle_parse_state* state);
demangle_node* parse_expression_list(demangle_parse_state* state, char terminator);
demangle_node* parse_operator_name(demangle_parse_state* state);
demangle_node* parse_literal(demangle_parse_state* state);
demangle_node* parse_unqualified_name(demangle_parse_state* state, demangle_node* scope, demangle_node* module);
demangle_node* parse_prefix(demangle_parse_state* state, bool substitutable);
demangle_node* parse_name(demangle_parse_state* state);
demangle_node* parse_encoding(demangle_parse_state* state, bool top_level);
demangle_node* parse_special_name(demangle_parse_state* state);
demangle_node* parse_mangled_name(demangle_parse_state* state, bool top_level);

// ---- Printing ----

// Receives the text in chunks; `text` is NUL-terminated at `length`.
using demangle_sink = void (*)(const char* text, std::size_t length, void* opaque);

struct growable_text {
    char* text;
    std::size_t length;
    std::size_t capacity;
    bool allocation_failed;
};

void growable_text_append(const char* text, std::size_t length, void* growable);

// 1 when the tree printed without error, else 0.
int print_tree_callback(unsigned options, demangle_node* root, demangle_sink sink, void* opaque);
// The printed tree as a new text (free it), or null; `capacity_out` is the
// text's capacity, 0 after a printing error, 1 when memory ran out.
char* print_tree(unsigned options, demangle_node* root, std::size_t estimate, std::size_t* capacity_out);

// ---- Printing internals, shared by the printer's files ----

constexpr std::size_t DEMANGLE_STAGING_SIZE = 256;

inline demangle_node* demangle_left(const demangle_node* node) { return node->u.pair.left; }
inline demangle_node* demangle_right(const demangle_node* node) { return node->u.pair.right; }

struct demangle_template_frame {
    demangle_template_frame* next;
    demangle_node* template_node;
};

struct demangle_pending_modifier {
    demangle_pending_modifier* next;
    demangle_node* mod;
    bool printed;
    demangle_template_frame* templates;
};

// Where the last lookups in argument lists ended, so that walking a list
// element by element (a pack expansion) takes a step per element.
struct demangle_list_cursor {
    const demangle_node* list;
    long long index;
    demangle_node* cell;
};
constexpr int DEMANGLE_LIST_CURSORS = 4;

struct demangle_path_entry {
    demangle_node* node;
    demangle_path_entry* parent;
    const demangle_template_frame* templates;  // in scope when the node was entered
};

struct demangle_saved_scope {
    demangle_node* container;
    demangle_template_frame* templates;
};

// State of one printing (see print_tree_callback).
struct demangle_print_state {
    char staging[DEMANGLE_STAGING_SIZE];
    std::size_t used;
    char last;
    demangle_sink sink;
    void* opaque;
    demangle_template_frame* templates;
    demangle_pending_modifier* modifiers;
    bool error;
    int depth;
    int lambda_count;
    int pack_index;
    unsigned long flush_count;
    demangle_path_entry* path;
    demangle_saved_scope* scopes;
    int next_scope;
    int scope_capacity;
    demangle_template_frame* frames;
    int next_frame;
    int frame_capacity;
    demangle_node* current_template;
    std::size_t emitted;
    bool output_limited;
    demangle_list_cursor cursors[DEMANGLE_LIST_CURSORS];
    int next_cursor;
};

// Result of the counting pass.
struct demangle_template_counts {
    int templates;
    int scopes;
};

// Output and dispatch.
void flush_staging(demangle_print_state* ps);
void emit_char(demangle_print_state* ps, char c);
void emit_text(demangle_print_state* ps, const char* text, std::size_t length);
void emit_string(demangle_print_state* ps, const char* text);
void emit_number(demangle_print_state* ps, long long value);
void print_separator(demangle_print_state* ps, bool java);
void print_default_argument_prefix(demangle_print_state* ps, const demangle_node* scope);
void print_node(demangle_print_state* ps, unsigned options, demangle_node* node);

// Templates, packs and lambdas.
demangle_node* lookup_template_argument(demangle_print_state* ps, const demangle_node* param);
demangle_node* pack_element(demangle_print_state* ps, demangle_node* pack, int index);
int pack_length(const demangle_node* pack);
demangle_node* find_pack(demangle_print_state* ps, demangle_node* pattern);
int arguments_length(demangle_print_state* ps, const demangle_node* list);
demangle_saved_scope* find_saved_scope(demangle_print_state* ps, const demangle_node* container);
void save_scope(demangle_print_state* ps, demangle_node* container);
void count_templates_and_scopes(demangle_node* node, int depth, demangle_template_counts* counts);
void print_template(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_conversion(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_template_param(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_lambda(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_list(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_pack_expansion(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_template_head(demangle_print_state* ps, unsigned options, demangle_node* node);

// Declarators.
void print_modifier(demangle_print_state* ps, unsigned options, demangle_node* mod);
void print_modifier_list(demangle_print_state* ps, unsigned options, demangle_pending_modifier* mods, bool suffix);
void print_function_type(demangle_print_state* ps, unsigned options, demangle_node* type,
                         demangle_pending_modifier* mods);
void print_array_type(demangle_print_state* ps, unsigned options, demangle_node* type, demangle_pending_modifier* mods);
void print_typed_name(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_as_modifier(demangle_print_state* ps, unsigned options, demangle_node* node, demangle_node* inner);
void print_cv_qualified(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_reference(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_array(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_function(demangle_print_state* ps, unsigned options, demangle_node* node);

// Expressions.
void print_subexpression(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_expr_operator(demangle_print_state* ps, unsigned options, demangle_node* op);
void print_unary(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_binary(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_ternary(demangle_print_state* ps, unsigned options, demangle_node* node);
void print_literal(demangle_print_state* ps, unsigned options, demangle_node* node);

// ---- Entries ----

char* demangle_symbol(const char* mangled, unsigned options);
int demangle_symbol_callback(const char* mangled, unsigned options, demangle_sink sink, void* opaque);
char* demangle_java_symbol(const char* mangled);
int demangle_java_symbol_callback(const char* mangled, demangle_sink sink, void* opaque);

// Constructor kind 1-5 (C1-C5) or destructor kind 1-5 (D0, D1, D2, D4, D5)
// of a symbol; 0 when it names no constructor or destructor.
int mangled_ctor_kind(const char* mangled);
int mangled_dtor_kind(const char* mangled);
