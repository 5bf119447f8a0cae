/*
 * Reports a failed consistency check through a replaceable handler and ends the program.
 */
#include "containers/container_checks.h"

#include <cstdio>
#include <cstdlib>

namespace {

void print_and_abort(const char* file, int line, const char* function)
{
    std::fprintf(stderr, "internal compiler error: in %s, at %s:%d\n", function, file, line);
    std::abort();
}

}  // namespace

// May be reassigned at run time; it receives the arguments of container_check_failed unchanged.
container_check_handler_fn container_check_handler = print_and_abort;

void container_check_failed(const char* file, int line, const char* function)
{
    container_check_handler(file, line, function);
    std::abort();  // a handler must not return
}
