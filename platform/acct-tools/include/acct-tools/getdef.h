// Stand-in for the account tools' reader of the login definitions
// ("KEY value" lines, '#' comments), by default "/etc/login.defs".
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The unsigned value of `key`, or `dflt` when the key is absent or its
// value is not a whole unsigned number.
unsigned long getdef_ulong(const char* key, unsigned long dflt);

// Reads the definitions from `path` from now on (the next lookup rereads).
void getdef_set_file(const char* path);

#ifdef __cplusplus
}
#endif
