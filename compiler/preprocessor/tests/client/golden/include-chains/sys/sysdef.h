/* Is the innermost file of the chain main.c, lib.h, sysdef.h. */
typedef int sys_int;
