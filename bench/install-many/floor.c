/* The floor for installing many small files into a directory: per file
 * only what must be done, removing the old file, creating the new one,
 * copying the data in the kernel and setting the mode.
 * Usage: floor DIRECTORY SOURCE... */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int dir = open(argv[1], O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        perror(argv[1]);
        return 1;
    }
    umask(0);
    for (int i = 2; i < argc; i++) {
        const char* base = strrchr(argv[i], '/');
        base = base ? base + 1 : argv[i];
        int src = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (src < 0) {
            perror(argv[i]);
            return 1;
        }
        unlinkat(dir, base, 0);
        int dst = openat(dir, base, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (dst < 0) {
            perror(base);
            return 1;
        }
        ssize_t n;
        while ((n = copy_file_range(src, NULL, dst, NULL, 1 << 30, 0)) > 0)
            ;
        if (n < 0 || fchmod(dst, 0755) != 0 || close(dst) != 0) {
            perror(base);
            return 1;
        }
        close(src);
    }
    return 0;
}
