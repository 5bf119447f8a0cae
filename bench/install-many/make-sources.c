/* Creates COUNT files DIR/f00000... of 1 to 8192 pseudo-random bytes.
 * Usage: make-sources DIR COUNT */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* A xorshift step: a state of zero would stay zero forever, so the caller has to start from
   another value. */
static uint64_t next(uint64_t* state)
{
    *state ^= *state << 13;
    *state ^= *state >> 7;
    *state ^= *state << 17;
    return *state;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    int count = atoi(argv[2]);
    /* The fixed seed makes every run with the same COUNT write the same sizes and bytes. */
    uint64_t state = 0x9e3779b97f4a7c15u;
    static unsigned char data[8192];
    char name[4096];
    for (int i = 0; i < count; i++) {
        /* The remainder is 0 to 8191, so the size is 1 to 8192 and fits the array. */
        size_t size = next(&state) % sizeof data + 1;
        for (size_t k = 0; k < size; k++)
            data[k] = (unsigned char)next(&state);
        snprintf(name, sizeof name, "%s/f%05d", argv[1], i);
        FILE* out = fopen(name, "wb");
        /* Buffered data may reach the file only in fclose, so its result counts as well. */
        if (!out || fwrite(data, 1, size, out) != size || fclose(out) != 0) {
            perror(name);
            return 1;
        }
    }
    return 0;
}
