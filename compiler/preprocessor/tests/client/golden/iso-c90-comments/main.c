// not a comment in C90
// reported once
int a = 1 //**/ 2;
