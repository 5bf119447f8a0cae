/*
 * Uses operator words and digraphs, seen only from C++17 on.
 */
#if __cplusplus >= 201703L && !defined(__STDC_VERSION__)
bool ok = true and not false;
int a<:2:> = <%1, 2%>;
#endif
