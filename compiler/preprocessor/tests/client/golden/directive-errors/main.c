#foo
#error this is an error  with   spaces
#warning a warning
#include
#include <>
#include nope
#undef
#ifdef 3
#endif
# 
#ident "identification"
#ident nope
int end;
