/* Defines one integer at file scope and nothing more. */
int unused;
