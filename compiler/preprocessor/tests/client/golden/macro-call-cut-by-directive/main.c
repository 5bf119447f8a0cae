#define G(x) 1
G(a
#define X
