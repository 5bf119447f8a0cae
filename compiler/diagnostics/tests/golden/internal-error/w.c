/* Defines one integer and has no code that runs. */
int unused;
