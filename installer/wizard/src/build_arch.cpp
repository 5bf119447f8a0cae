/*
 * Picks one Arch value at compile time from the compiler's predefined macros, so the result names
 * the build target, not the running machine.
 */
#include "galdren_wizard/wizard_answers.h"

Arch build_arch()
{
#if defined(__aarch64__)
    return Arch::aarch64;
#elif defined(__arm__)
    return Arch::armv7;
#elif defined(__x86_64__)
    return Arch::x86_64;
#elif defined(__i386__)
    return Arch::pmmx;
#elif defined(__powerpc64__)
    return Arch::ppc64;
#elif defined(__powerpc__)
    return Arch::ppc;
#elif defined(__mips64) && defined(__MIPSEL__)
    // The little-endian test has to come first, as the next branch would match these builds too.
    return Arch::mips64el;
#elif defined(__mips64)
    return Arch::mips64;
#elif defined(__mips__) && defined(__MIPSEL__)
    return Arch::mipsel;
#elif defined(__mips__)
    return Arch::mips;
#else
    return Arch::UnknownCPU;
#endif
}
