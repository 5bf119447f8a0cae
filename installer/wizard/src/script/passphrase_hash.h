// SHA-512-crypt hashes of passphrases, each with a fresh random salt.
#pragma once

// The hash of a NUL-terminated UTF-8 passphrase in a newly allocated 128-byte
// buffer that the caller releases with free(); null when hashing failed.
char* hash_passphrase(const char* passphrase);
