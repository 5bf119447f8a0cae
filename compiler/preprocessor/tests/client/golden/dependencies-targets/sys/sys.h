/* Stands in the sys directory as a possible prerequisite of the targets. */
int s;
