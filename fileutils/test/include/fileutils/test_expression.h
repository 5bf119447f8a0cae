// Evaluation of test expressions given as separate arguments: exit status
// 0 for true, 1 for false, 2 for a syntax or usage error.
#pragma once

#include <cstdint>

// The whole program: records the name, sets up the locale and the exit
// checks, evaluates argv[1..] and returns the exit status.
int test_main(int argc, char** argv);

// Evaluates argv[1..] (argv[argc] null) without the program's set-up: 0 for
// true, 1 for false; a syntax error goes through syntax_error_exit.
int evaluate_arguments(int argc, char** argv);

// Evaluator steps over the argument vector set up by test_main.
bool posixtest(int count);
bool eval_three_args();
bool eval_two_args();
bool eval_expression();
bool binary_operator(bool left_is_length);
bool unary_test();

// True for the twelve binary operator words.
bool is_binary_op(const char* word);
