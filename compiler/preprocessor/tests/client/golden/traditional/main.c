/* Replaces parameters inside quotes and joins text across a comment. */
#define NAME value
#define F(a, b) a + b "a b"
NAME F(1, 2)
x/* joined */y
F(first,
  second) after
int last;
