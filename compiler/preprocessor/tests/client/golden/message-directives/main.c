/* Keeps message text unexpanded, so WORD must appear as written. */
#define WORD expanded
#error this is an error  with   spaces WORD
#warning a  warning
int end;
