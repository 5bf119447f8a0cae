/* Defines one integer and nothing else, a minimal translation unit. */
int unused;
