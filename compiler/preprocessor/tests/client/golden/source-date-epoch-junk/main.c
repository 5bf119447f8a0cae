/* Expands __DATE__ as an argument, although DROP then discards the result. */
#define DROP(x)
#define EXPANDED(x) DROP(x)
EXPANDED(__DATE__)
