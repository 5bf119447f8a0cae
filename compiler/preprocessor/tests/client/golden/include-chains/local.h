/* Records level 1, being included directly from main.c. */
int local = __INCLUDE_LEVEL__;
