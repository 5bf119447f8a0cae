// Decodes arbitrary command lines (elements separated by newlines), renders
// them and reports their errors into memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/diagnostic_engine.h"
#include "options/decoded_option.h"
#include "options/exported_option_lists.h"
#include "options/option_errors.h"
#include "options/option_table.h"
#include "support/obstack.h"

// Splits the fuzz input into an argument vector, decodes it under two language masks, reports the
// errors of table options to /dev/null and renders the options back into text. The first call sets
// up the diagnostic engine and option obstack that later calls share. A decoded input ends by
// clearing the error count and releasing its texts, so neither builds up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Option texts live until the program ends; between inputs they are
    // released back to a mark taken at start-up.
    static void* mark = nullptr;
    static FILE* sink = [] {
        program_name = "tov";
        diagnostic_engine_init(global_diagnostic_engine, static_cast<int>(option_count));
        FILE* stream = std::fopen("/dev/null", "w");
        pp_set_stream(global_diagnostic_engine->printer, stream);
        init_option_obstack();
        mark = obstack_allocate(option_text_obstack(), 1);
        return stream;
    }();
    (void)sink;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words{"tov"};
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            words.push_back(current);
            current.clear();
        } else if (c != '\0') {
            current.push_back(c);
        }
    }
    words.push_back(current);
    // The program name and the last word are always present, so 63 newlines already make 65 words.
    // Nothing is on the obstack above the mark yet, so returning here skips no release.
    if (words.size() > 64)
        return 0;
    std::vector<const char*> elements;
    for (const std::string& w : words)
        elements.push_back(w.c_str());
    for (std::uint32_t mask : {std::uint32_t{OPTF_DRIVER}, ~0u}) {
        decoded_option* options = nullptr;
        std::size_t count = 0;
        decode_cmdline_options(elements.size(), elements.data(), mask, &options, &count);
        // An index of option_count or more has no row in option_table, so it is tested before the
        // lookup.
        for (std::size_t i = 1; i < count; ++i)
            if (options[i].option_index < option_count && options[i].errors != 0)
                report_option_error(0, &option_table[options[i].option_index], options[i].original_text,
                                    options[i].argument, options[i].errors, mask);
        std::free(render_command_line(options, count));
        std::free(options);
    }
    global_diagnostic_engine->kind_counts[DIAG_ERROR] = 0;
    // This frees the mark itself too, so the next input needs a new one.
    obstack_release(option_text_obstack(), mark);
    mark = obstack_allocate(option_text_obstack(), 1);
    return 0;
}
