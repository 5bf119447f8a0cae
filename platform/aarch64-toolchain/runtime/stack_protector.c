/* The local entry the stack protector calls in position-independent code. */
extern void __stack_chk_fail(void) __attribute__((noreturn));

void __attribute__((visibility("hidden"), noreturn)) __stack_chk_fail_local(void) { __stack_chk_fail(); }
