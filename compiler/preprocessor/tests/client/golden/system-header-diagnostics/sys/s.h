/* Redefines A and has a bad include, to compare warnings with errors. */
#define A 1
#define A 2
#include nope
