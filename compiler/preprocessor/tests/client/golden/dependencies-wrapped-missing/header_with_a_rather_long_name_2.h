/* Adds a second long prerequisite name to the same rule. */
int x1;
