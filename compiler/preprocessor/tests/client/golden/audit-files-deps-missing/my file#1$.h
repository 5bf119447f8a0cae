/* Stands under a name with a space, # and $ in it. */
int spaced;
