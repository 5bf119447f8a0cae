/*
 * Reads and changes C library stream state directly, through glibc's own FILE fields where
 * __GLIBC__ is defined and through the __freadahead and __fseterr functions elsewhere.
 */
#include "stream_internals.h"

#include <stdio_ext.h>

#ifndef __GLIBC__
extern "C" size_t __freadahead(FILE*);
extern "C" void __fseterr(FILE*);
#endif

size_t stream_pending_output(FILE* stream) { return __fpending(stream); }

size_t stream_unread_input(FILE* stream)
{
#ifdef __GLIBC__
    return static_cast<size_t>(stream->_IO_read_end - stream->_IO_read_ptr);
#else
    return __freadahead(stream);
#endif
}

void stream_set_error(FILE* stream)
{
#ifdef __GLIBC__
    stream->_flags |= _IO_ERR_SEEN;
#else
    __fseterr(stream);
#endif
}
