/* The unwinder entries the target C library's archive names for its
   cleanups. C programs raise no exceptions: a personality routine that only
   lets unwinding go on, and a resume that cannot happen. */
enum {
    CONTINUE_UNWIND = 8
};

int __gcc_personality_v0(int version, int actions, unsigned long long exception_class, void* exception, void* context)
{
    (void)version;
    (void)actions;
    (void)exception_class;
    (void)exception;
    (void)context;
    return CONTINUE_UNWIND;
}

void _Unwind_Resume(void* exception)
{
    (void)exception;
    __builtin_abort();
}
