/* Uses a macro that pre.h defines, without including it here. */
int m = FROM_PRE;
