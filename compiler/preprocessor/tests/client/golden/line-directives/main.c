/* Renumbers lines in both directive forms; the values are 1, 100, 200 and 300. */
int a = __LINE__;
#line 100
int b = __LINE__;
#line 200 "renamed.c"
int c = __LINE__; const char *f = __FILE__;
# 300 "marker.c"
int d = __LINE__;
