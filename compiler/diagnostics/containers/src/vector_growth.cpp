/*
 * Decides the new capacity when a vector outgrows its allocation.
 */
#include "containers/heap_vector.h"

#include "containers/container_checks.h"

std::uint32_t calculate_allocation_1(std::uint32_t current, std::uint32_t wanted)
{
    if (!(current < wanted))
        container_check_failed("vec", 153, "calculate_allocation_1");
    std::uint32_t grown;
    // 24 grows to 36, but 15 with 100 wanted gives 100, not 30.
    if (current == 0)
        grown = 4;
    else if (current < 16)
        grown = current * 2;
    else
        grown = current * 3 / 2;
    return grown > wanted ? grown : wanted;
}
