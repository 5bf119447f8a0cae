/*
 * Tries an unknown directive, bad operands, an empty directive and #ident.
 */
#foo
#include <>
#include nope
#ifdef 3
#endif
# 
#ident "identification"
#ident nope
int end;
