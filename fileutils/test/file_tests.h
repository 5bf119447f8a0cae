// The file tests of test expressions; a file that cannot be found is false.
#pragma once

// Whether op is the letter of a unary test.
bool is_unary_test_letter(char op);
// The unary test -op on operand (file tests, -t, -n and -z).
bool unary_file_test(char op, const char* operand);

bool file_newer_than(const char* left, const char* right);
bool file_older_than(const char* left, const char* right);
bool same_file(const char* left, const char* right);
