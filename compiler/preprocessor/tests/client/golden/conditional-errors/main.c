/*
 * Collects stray and repeated #else, a stray #elif and malformed conditions.
 */
#else
#endif
#if 1
#else
#else
#endif
#elif 1
#if (1
#endif
#if 1 / 0
#endif
#if 2 3
#endif
#if 1.0
#endif
int end;
