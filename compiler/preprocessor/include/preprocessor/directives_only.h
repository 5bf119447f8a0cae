// Directives-only processing: the text of every buffer goes to the client
// as it is; only directives (and C++ module control lines) are run.
#pragma once

#include "preprocessor/engine.h"

enum dironly_task : int {
    DIRONLY_PRINT = 0,     // (unsigned line count, const unsigned char* text, std::size_t length)
    DIRONLY_LOCATION = 1,  // (location_t): output continues at this location
    DIRONLY_TOKEN = 2,     // (const pp_token*, location_t spelling location): a module control line token
};

using cpp_dironly_callback = void (*)(cpp_engine* engine, dironly_task task, void* client_data, ...);

// Processes the current buffer and every buffer that directives push, until
// the buffer stack is empty.
void cpp_directive_only_process(cpp_engine* engine, void* client_data, cpp_dironly_callback callback);
