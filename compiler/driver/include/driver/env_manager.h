// The one place where the driver reads and sets environment variables.
#pragma once

#include "containers/heap_vector.h"

class env_manager {
public:
    void configure(bool can_restore, bool debug);
    const char* getenv(const char* name);
    // text is NAME=VALUE and becomes part of the environment as it is.
    void xput(const char* text);
    void restore();

private:
    struct saved_value {
        char* name;
        char* old_value;
    };
    bool can_restore_ = false;
    bool debug_ = false;
    heap_vector<saved_value> saved_;
};

extern env_manager driver_env;
