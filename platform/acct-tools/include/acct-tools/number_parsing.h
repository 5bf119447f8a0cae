// Stand-in for the account tools' number parsers: the whole text must be a
// decimal number within range. Return non-zero on success.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int getlong(const char* numstr, long* result);
int getulong(const char* numstr, unsigned long* result);

#ifdef __cplusplus
}
#endif
