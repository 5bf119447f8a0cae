/* The unwinder entries that links name: the resume of cleanup code
   and the context accessors of the runtime archive's personality routine.
   C programs raise no exceptions, so no unwinding ever reaches them. */
typedef unsigned long word;

static void __attribute__((noreturn)) no_unwinding(void) { __builtin_abort(); }

void _Unwind_Resume(void* exception)
{
    (void)exception;
    no_unwinding();
}

word _Unwind_GetLanguageSpecificData(void* context)
{
    (void)context;
    no_unwinding();
}

word _Unwind_GetIP(void* context)
{
    (void)context;
    no_unwinding();
}

word _Unwind_GetRegionStart(void* context)
{
    (void)context;
    no_unwinding();
}

void _Unwind_SetGR(void* context, int index, word value)
{
    (void)context;
    (void)index;
    (void)value;
    no_unwinding();
}

void _Unwind_SetIP(void* context, word value)
{
    (void)context;
    (void)value;
    no_unwinding();
}
