// The reader keeps what it maps for the life of the process. A fuzz run
// feeds millions of inputs into one process, so the targets take back the
// anonymous pages each input mapped (the library's mmap and munmap calls
// are wrapped at link time).
#pragma once

#include <stddef.h>

// Starts recording the anonymous mappings made from now on.
void fuzz_memory_begin();
// Unmaps every recorded mapping that is still mapped and stops recording.
void fuzz_memory_end();
