/*
 * Takes the #elifdef group when __STDC__ is defined, so #elifndef is passed over.
 */
#ifdef NOPE
int not_taken;
#elifdef __STDC__
int elifdef_taken;
#elifndef NOPE
int not_taken_either;
#endif
