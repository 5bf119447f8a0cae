/* Has a long name, so that a rule naming it grows wide. */
int x0;
