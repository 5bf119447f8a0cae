#define str(x) #x
#define id(x) x
str(a\N{LATIN SMALL LETTER E WITH ACUTE}z)
str(\u{0000000000000000000000000000000000000000000000e9}\u{00e8})
id(a)L"s" id(a)u8'c' id(1)U"s" id(a)1.0 id(a).5 id("s")x id('c')_y
const char* r = R"x(one\
two??=)x";
