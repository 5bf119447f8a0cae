// Reading and exporting environment variables for the child programs.
#include "driver/env_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"

// Exports variables for child programs and can undo it: xput stacks the old value before each
// change, and restore pops that stack. configure must choose restoring before the first xput, or
// nothing is saved.
env_manager driver_env;

void env_manager::configure(bool can_restore, bool debug)
{
    can_restore_ = can_restore;
    debug_ = debug;
}

const char* env_manager::getenv(const char* name)
{
    const char* value = std::getenv(name);
    if (debug_)
        std::fprintf(stderr, "env_manager::getenv (%s) -> %s\n", name, value != nullptr ? value : "NULL");
    return value;
}

// Expects "NAME=value". putenv keeps the pointer itself, so the text must outlive its use in the
// environment.
void env_manager::xput(const char* text)
{
    if (debug_)
        std::fprintf(stderr, "env_manager::xput (%s)\n", text);
    if (run_state.verbose)
        fnotice(stderr, "%s\n", text);
    if (can_restore_) {
        const char* equals = std::strchr(text, '=');
        if (equals == nullptr)
            internal_error("unexpected text in %qs", "xput");
        char* name = strndup_or_exit(text, static_cast<std::size_t>(equals - text));
        const char* old_value = std::getenv(name);
        if (debug_)
            std::fprintf(stderr, "saving old value: %s\n", old_value != nullptr ? old_value : "NULL");
        // A null old value marks a variable that was not set, so restore removes it instead of
        // making it empty.
        saved_.push(saved_value{name, old_value != nullptr ? strdup_or_exit(old_value) : nullptr});
    }
    putenv(const_cast<char*>(text));
}

void env_manager::restore()
{
    if (!can_restore_)
        internal_error("environment cannot be restored in %qs", "restore");
    // Newest first: with A=1, putting A=2 and then A=3 saves 1 and 2, and undoing sets 2, then 1.
    while (!saved_.is_empty()) {
        saved_value entry = saved_.pop();
        if (debug_)
            std::printf("restoring saved key: %s value: %s\n", entry.name,
                        entry.old_value != nullptr ? entry.old_value : "NULL");
        if (entry.old_value != nullptr)
            setenv(entry.name, entry.old_value, 1);
        else
            unsetenv(entry.name);
        std::free(entry.name);
        std::free(entry.old_value);
    }
}
