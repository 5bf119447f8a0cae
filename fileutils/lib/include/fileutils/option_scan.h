// The command-line option scanner: POSIX getopt (optind, optarg, opterr,
// optopt of <unistd.h>) with long options, abbreviations and permutation.
#pragma once

struct long_option {
    const char* name;  // without dashes; null ends the table
    int has_arg;       // 0 none, 1 required, 2 optional (only with "=")
    int* flag;         // when set, receives val and the scanner returns 0
    int val;
};

enum option_ordering {
    ORDER_REQUIRE,
    ORDER_PERMUTE,
    ORDER_RETURN_IN_ORDER
};

struct option_scan_state {
    int next_index;
    int print_errors;
    int bad_option;
    char* argument;
    bool initialised;
    char* next_char;
    option_ordering ordering;
    int first_nonopt;
    int last_nonopt;
};

// Each returns the option character or val, 0 when val went through flag,
// 1 for an operand in return-in-order mode, '?' for an error, ':' for a
// missing argument when the option string starts with ':', -1 at the end
// (then optind indexes the first operand).
int option_next_short(int argc, char** argv, const char* option_string);
int option_next(int argc, char** argv, const char* option_string, const long_option* table, int* index);
int option_next_r(int argc, char** argv, const char* option_string, const long_option* table, int* index,
                  option_scan_state* state);
int option_next_long_only(int argc, char** argv, const char* option_string, const long_option* table, int* index);
int option_next_long_only_r(int argc, char** argv, const char* option_string, const long_option* table, int* index,
                            option_scan_state* state);
int option_scan(int argc, char** argv, const char* option_string, const long_option* table, int* index, int long_only,
                int posix);
int option_scan_r(int argc, char** argv, const char* option_string, const long_option* table, int* index, int long_only,
                  option_scan_state* state, int posix);
