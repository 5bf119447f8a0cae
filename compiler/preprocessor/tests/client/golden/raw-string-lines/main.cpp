// Holds a directive look-alike in a raw string, where it is text.
const char *r = R"x(line1
#define NOT
line3)x";
int z;
