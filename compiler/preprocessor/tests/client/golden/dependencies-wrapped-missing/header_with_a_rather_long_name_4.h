/* Lengthens the prerequisite list further, with a declaration of its own. */
int x3;
