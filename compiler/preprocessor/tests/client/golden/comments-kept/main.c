int a; /* kept */
// line comment
int /* inside */ b;
