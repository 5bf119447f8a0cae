/*
 * Queries one assertion before and after #unassert: vax stays, none is dropped.
 */
#assert machine(vax)
#if #machine(vax) && !#machine(pdp)
int vax;
#endif
#unassert machine
#if #machine
int none;
#endif
