/* Closes the row of long names that makes the rule wrap. */
int x4;
