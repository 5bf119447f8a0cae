# 1 "orig.c"
int x = X;
# 10 "orig.c"
int y;
