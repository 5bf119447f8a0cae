/*
 * Holds the colour flag and passes each record to write_log_record with the current time, flushing
 * standard error afterwards. Colour stays off until run_executor sets the flag.
 */
#include "tools/executor_log.h"

#include <chrono>
#include <iostream>

#include "tools/record_format.h"

bool pretty = false;

void emit_colour(std::ostream& out, const std::string& colour)
{
    if (pretty)
        out << galdren::colour_on(colour);
}

void output_log(const std::string& level, const std::string& colour, const std::string& where,
                const std::string& message, const std::string& detail)
{
    galdren::write_log_record(std::cerr, pretty, std::chrono::system_clock::now(), level, colour, where, message,
                              detail);
    std::cerr.flush();
}
