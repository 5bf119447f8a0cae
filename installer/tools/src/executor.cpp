/*
 * Runs one installation script: decides on colour, prints the banner, loads the script from the
 * fixed path and executes it. A failed load is reported as plain text on standard output, the
 * outcome of execution as a log record.
 */
#include "tools/executor.h"

#include <bitset>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "gscript/script.h"
#include "tools/banner.h"
#include "tools/executor_log.h"
#include "tools/record_format.h"
#include "tools/script_path.h"

namespace galdren {
namespace {

void write_banner()
{
    std::cout << "GaldrenScript Executor version " << kToolsVersion;
    emit_colour(std::cout, "31");
    std::cout << " (supports non-free firmware)";
    if (pretty)
        std::cout << kReset;
    end_banner_line(std::cout);
    write_banner_notice(std::cout);
}

}  // namespace

int run_executor()
{
    // One flag serves both streams, so redirecting either turns colour off for both. It must be
    // set before write_banner reads it.
    pretty = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);

    std::bitset<7> options;
    options.set(1).set(2).set(3);

    write_banner();

    std::unique_ptr<Galdren::Script> script(Galdren::Script::load(kScriptPath, options));
    if (!script) {
        std::cout << "Could not load the GaldrenScript." << std::endl;
        return 1;
    }

    if (script->execute()) {
        output_log("info", "36", "internal", "Installation completed successfully.", "");
        return 0;
    }
    output_log("error", "31", "internal", "Script failed.  Stop.", "");
    return 1;
}

}  // namespace galdren
