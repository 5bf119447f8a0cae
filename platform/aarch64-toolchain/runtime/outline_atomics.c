/* The out-of-line atomic helpers the target C library's archive calls
   (built with outline atomics): __aarch64_<operation><size>_<order>, done
   with the load-exclusive and store-exclusive instructions. */
typedef unsigned char u1;
typedef unsigned short u2;
typedef unsigned int u4;
typedef unsigned long long u8;
typedef unsigned __int128 u16;

#define ORDER_relax __ATOMIC_RELAXED
#define ORDER_acq __ATOMIC_ACQUIRE
#define ORDER_rel __ATOMIC_RELEASE
#define ORDER_acq_rel __ATOMIC_ACQ_REL
/* A failed compare-and-swap may not release. */
#define FAIL_relax __ATOMIC_RELAXED
#define FAIL_acq __ATOMIC_ACQUIRE
#define FAIL_rel __ATOMIC_RELAXED
#define FAIL_acq_rel __ATOMIC_ACQUIRE

#define CAS(size, order)                                                                                               \
    u##size __aarch64_cas##size##_##order(u##size expected, u##size desired, u##size* ptr)                             \
    {                                                                                                                  \
        __atomic_compare_exchange_n(ptr, &expected, desired, 0, ORDER_##order, FAIL_##order);                          \
        return expected;                                                                                               \
    }
#define SWP(size, order)                                                                                               \
    u##size __aarch64_swp##size##_##order(u##size value, u##size* ptr)                                                 \
    {                                                                                                                  \
        return __atomic_exchange_n(ptr, value, ORDER_##order);                                                         \
    }
#define FETCH(name, builtin, operand, size, order)                                                                     \
    u##size __aarch64_##name##size##_##order(u##size value, u##size* ptr)                                              \
    {                                                                                                                  \
        return builtin(ptr, operand, ORDER_##order);                                                                   \
    }

#define ALL_ORDERS(macro, ...)                                                                                         \
    macro(__VA_ARGS__, relax) macro(__VA_ARGS__, acq) macro(__VA_ARGS__, rel) macro(__VA_ARGS__, acq_rel)
#define LDADD(size, order) FETCH(ldadd, __atomic_fetch_add, value, size, order)
#define LDCLR(size, order) FETCH(ldclr, __atomic_fetch_and, ~value, size, order)
#define LDEOR(size, order) FETCH(ldeor, __atomic_fetch_xor, value, size, order)
#define LDSET(size, order) FETCH(ldset, __atomic_fetch_or, value, size, order)
// clang-format off
#define ALL_OPERATIONS(size) \
    ALL_ORDERS(CAS, size)    \
    ALL_ORDERS(SWP, size)    \
    ALL_ORDERS(LDADD, size)  \
    ALL_ORDERS(LDCLR, size)  \
    ALL_ORDERS(LDEOR, size)  \
    ALL_ORDERS(LDSET, size)
// clang-format on

ALL_OPERATIONS(1)
ALL_OPERATIONS(2)
ALL_OPERATIONS(4)
ALL_OPERATIONS(8)
ALL_ORDERS(CAS, 16)
