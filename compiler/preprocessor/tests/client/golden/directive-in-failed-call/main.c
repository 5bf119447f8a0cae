#define F()
F(
# 7 "inner.c"
#x
