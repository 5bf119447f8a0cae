/*
 * Needs here.h present, nowhere.h absent and __has_include counted as defined.
 */
#if __has_include("here.h") && !__has_include(<nowhere.h>) && defined __has_include
int found;
#endif
