// What the plug-in keeps for each document stream.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The private data of a document stream.
typedef struct {
    char* buf;      // zero-terminated
    uint32_t size;  // bytes in buf with the zero; 0 while nothing arrived
} VoStreamBuf;

// Bytes the plug-in is always ready to accept.
#define STREAMBUFSIZE 0x0FFFFFFF

#ifdef __cplusplus
}
#endif
