/* Supplies one declaration from the sys directory for the dependency rules. */
int s;
