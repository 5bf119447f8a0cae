#include "fileutils/test_expression.h"

#include "file_tests.h"
#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/exit_streams.h"
#include "fileutils/integer_text.h"
#include "fileutils/syntax_error.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace {

// The argument vector being evaluated: the program name at 0, a null after
// the last argument; every step reads at arg_pos and moves past what it used.
char** arg_list;
int arg_count;
int arg_pos;

const char* arg(int offset = 0) { return arg_list[arg_pos + offset]; }

bool is(const char* word, const char* expected) { return strcmp(word, expected) == 0; }

bool is_two_char_dash_word(const char* word) { return word[0] == '-' && word[1] != '\0' && word[2] == '\0'; }

[[noreturn]] void missing_argument_error()
{
    syntax_error_exit(translate("missing argument after %s"), quote_name(arg_list[arg_count - 1]));
}

bool integer_comparison(const char* op, const char* left, bool left_length, const char* right, bool right_length)
{
    char left_digits[21];
    char right_digits[21];
    const char* a = left_length ? uintmax_to_decimal(strlen(left), left_digits) : integer_operand(left);
    const char* b = right_length ? uintmax_to_decimal(strlen(right), right_digits) : integer_operand(right);
    const int c = compare_integer_strings(a, b);
    if (is(op, "-eq"))
        return c == 0;
    if (is(op, "-ne"))
        return c != 0;
    if (is(op, "-lt"))
        return c < 0;
    if (is(op, "-le"))
        return c <= 0;
    if (is(op, "-gt"))
        return c > 0;
    return c >= 0;
}

bool is_integer_operator(const char* op)
{
    static const char* const operators[] = {"-eq", "-ne", "-lt", "-le", "-gt", "-ge"};
    for (const char* o : operators)
        if (is(op, o))
            return true;
    return false;
}

// The "(" of a group is at the position: moves past it and counts the
// group's arguments, at most four by the count rules, else all the rest.
int open_group()
{
    ++arg_pos;
    if (arg_pos >= arg_count)
        missing_argument_error();
    int count = 1;
    while (arg_pos + count < arg_count && !is(arg_list[arg_pos + count], ")")) {
        if (count == 4)
            return arg_count - arg_pos;
        ++count;
    }
    return count;
}

// The group's arguments have been evaluated: its ")" must follow.
void close_group()
{
    if (arg_pos >= arg_count)
        syntax_error_exit(translate("%s expected"), quote_name(")"));
    if (!is(arg(), ")"))
        syntax_error_exit(translate("%s expected, found %s"), quote_name_slot(0, ")"), quote_name_slot(1, arg()));
    ++arg_pos;
}

// The three-argument forms; false when a middle "-a" or "-o" leaves the
// arguments to the full grammar.
bool three_args_settled(bool* value)
{
    if (is_binary_op(arg(1))) {
        *value = binary_operator(false);
        return true;
    }
    if (is(arg(), "!")) {
        ++arg_pos;
        *value = !eval_two_args();
        return true;
    }
    if (is(arg(), "(") && is(arg(2), ")")) {
        *value = arg(1)[0] != '\0';
        arg_pos += 3;
        return true;
    }
    if (is(arg(1), "-a") || is(arg(1), "-o"))
        return false;
    syntax_error_exit(translate("%s: binary operator expected"), quote_name(arg(1)));
}

// The count rules for count arguments at the position; false when they leave
// the arguments to the full grammar, whose value is then flipped when
// *negated is set.
bool count_rule_settled(int count, bool* value, bool* negated)
{
    *negated = false;
    switch (count) {
    case 1:
        *value = arg()[0] != '\0';
        ++arg_pos;
        return true;
    case 2:
        *value = eval_two_args();
        return true;
    case 3:
        return three_args_settled(value);
    case 4:
        if (is(arg(), "!")) {
            ++arg_pos;
            *negated = true;
            if (!three_args_settled(value))
                return false;
            *value = !*value;
            return true;
        }
        if (is(arg(), "(") && is(arg(3), ")")) {
            ++arg_pos;
            *value = eval_two_args();
            ++arg_pos;
            return true;
        }
        return false;
    default:
        if (count <= 0 || arg_pos >= arg_count)
            missing_argument_error();
        return false;
    }
}

// The leading "!" words of a term: whether they negate it.
bool term_negations()
{
    bool negated = false;
    while (arg_pos < arg_count && is(arg(), "!")) {
        ++arg_pos;
        negated = !negated;
    }
    if (arg_pos >= arg_count)
        missing_argument_error();
    return negated;
}

// A term other than a group.
bool simple_term()
{
    if (arg_count - arg_pos >= 4 && is(arg(), "-l") && is_binary_op(arg(2)))
        return binary_operator(true);
    if (arg_count - arg_pos >= 3 && is_binary_op(arg(1)))
        return binary_operator(false);
    if (is_two_char_dash_word(arg()))
        return unary_test();
    bool value = arg()[0] != '\0';
    ++arg_pos;
    return value;
}

// An expression waiting for the value of a group inside it that needs the
// full grammar. eval_expression keeps these on a stack of its own, so the
// nesting depth is bounded by the arguments, not by the call stack.
struct enclosing_expression {
    bool any_true;       // OR of its finished "-a" lists
    bool all_true;       // AND of the terms so far of its current "-a" list
    bool term_negated;   // "!" words in front of the group
    bool group_negated;  // the group's four-argument form began with "!"
};

class enclosing_stack {
public:
    enclosing_stack() = default;
    enclosing_stack(const enclosing_stack&) = delete;
    enclosing_stack& operator=(const enclosing_stack&) = delete;
    ~enclosing_stack() { free(items); }

    bool empty() const { return depth == 0; }

    void push(const enclosing_expression& outer)
    {
        if (depth == capacity)
            items = static_cast<enclosing_expression*>(grow_array_or_die(items, &capacity, sizeof *items));
        items[depth++] = outer;
    }

    enclosing_expression pop() { return items[--depth]; }

private:
    enclosing_expression* items = nullptr;
    size_t depth = 0;
    size_t capacity = 0;
};

}  // namespace

bool is_binary_op(const char* word)
{
    static const char* const operators[] = {"=",   "==",  "!=",  "-nt", "-ot", "-ef",
                                            "-eq", "-ne", "-lt", "-le", "-gt", "-ge"};
    for (const char* o : operators)
        if (is(word, o))
            return true;
    return false;
}

bool binary_operator(bool left_is_length)
{
    if (left_is_length)
        ++arg_pos;
    const int op_index = arg_pos + 1;
    const char* op = arg_list[op_index];
    const char* left = arg_list[op_index - 1];
    bool right_is_length = false;
    int right_index = op_index + 1;
    if (op_index < arg_count - 2 && is(arg_list[op_index + 1], "-l")) {
        right_is_length = true;
        ++right_index;
    }
    const char* right = arg_list[right_index];
    arg_pos = right_index + 1;

    if (is_integer_operator(op))
        return integer_comparison(op, left, left_is_length, right, right_is_length);
    const bool length_form = left_is_length || right_is_length;
    if (is(op, "-nt")) {
        if (length_form)
            syntax_error_exit("%s", translate("-nt does not accept -l"));
        return file_newer_than(left, right);
    }
    if (is(op, "-ot")) {
        if (length_form)
            syntax_error_exit("%s", translate("-ot does not accept -l"));
        return file_older_than(left, right);
    }
    if (is(op, "-ef")) {
        if (length_form)
            syntax_error_exit("%s", translate("-ef does not accept -l"));
        return same_file(left, right);
    }
    // "=", "==" and "!=" compare the operand texts; a "-l" before the right
    // operand only marks it.
    const bool equal = is(left, right);
    return is(op, "!=") ? !equal : equal;
}

bool unary_test()
{
    const char* op = arg();
    if (!is_unary_test_letter(op[1]))
        syntax_error_exit(translate("%s: unary operator expected"), quote_name(op));
    ++arg_pos;
    if (arg_pos >= arg_count)
        missing_argument_error();
    const char* operand = arg();
    ++arg_pos;
    return unary_file_test(op[1], operand);
}

// An "-o" list of "-a" lists of terms. Every term is evaluated, so its file
// tests run and its errors show even when the value is already decided.
bool eval_expression()
{
    enclosing_stack enclosing;
    bool any_true = false;
    bool all_true = true;
    for (;;) {
        bool negated = term_negations();
        bool value;
        if (is(arg(), "(")) {
            bool group_negated;
            if (!count_rule_settled(open_group(), &value, &group_negated)) {
                enclosing.push({any_true, all_true, negated, group_negated});
                any_true = false;
                all_true = true;
                continue;
            }
            close_group();
        } else {
            value = simple_term();
        }
        // Fold the term in; a finished group expression is a term of the
        // expression around it.
        for (;;) {
            all_true = all_true && value != negated;
            if (arg_pos < arg_count && is(arg(), "-a"))
                break;
            any_true = any_true || all_true;
            if (arg_pos < arg_count && is(arg(), "-o")) {
                all_true = true;
                break;
            }
            if (enclosing.empty())
                return any_true;
            const enclosing_expression outer = enclosing.pop();
            value = any_true != outer.group_negated;
            close_group();
            negated = outer.term_negated;
            any_true = outer.any_true;
            all_true = outer.all_true;
        }
        ++arg_pos;
    }
}

bool eval_two_args()
{
    if (is(arg(), "!")) {
        ++arg_pos;
        bool empty = arg()[0] == '\0';
        ++arg_pos;
        return empty;
    }
    if (is_two_char_dash_word(arg()))
        return unary_test();
    missing_argument_error();
}

bool eval_three_args()
{
    bool value;
    return three_args_settled(&value) ? value : eval_expression();
}

bool posixtest(int count)
{
    bool value;
    bool negated;
    if (count_rule_settled(count, &value, &negated))
        return value;
    return eval_expression() != negated;
}

int test_main(int argc, char** argv)
{
    record_program_name(argv[0]);
    setlocale(LC_ALL, "");
    bindtextdomain("trindle", "/usr/share/locale");
    textdomain("trindle");
    failure_exit_status = 2;
    atexit(stdout_close_at_exit);

    return evaluate_arguments(argc, argv);
}

int evaluate_arguments(int argc, char** argv)
{
    arg_list = argv;
    arg_count = argc;
    arg_pos = 1;
    if (arg_pos >= arg_count)
        return 1;
    bool value = posixtest(arg_count - 1);
    if (arg_pos != arg_count)
        syntax_error_exit(translate("extra argument %s"), quote_name(arg()));
    return value ? 0 : 1;
}
