/* Marks directory b as the place where the search went on. */
int in_b;
