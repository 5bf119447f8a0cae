#define cat(a,b) a##b
#define h() 1
#define two(x,y) x y
cat(1,+) cat(/,/)
h(2) h()
two(1) two(1,2,3)
#define g(x) x
g(
1
