#foo
#error this is an error  with   spaces
#warning a warning
#include <>
#include nope
#ifdef 3
#endif
# 
#ident "identification"
#ident nope
int end;
