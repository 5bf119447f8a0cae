// Fuzzes the JSON and SARIF outputs with arbitrary diagnostics: file names,
// source text, messages, option names, ranges, fix-its, CWE numbers, paths
// and logical locations all come from the input. Every log written must be
// strict JSON in UTF-8, whatever bytes went in.
//
// Input: a flags byte (bit 0: SARIF instead of JSON, bit 1: byte columns,
// bit 2: a client data provider, bit 3: an absolute second file name), then
// texts each prefixed by a length byte: the second file's name, the
// source of the first file (which is written and read back) and the option
// name; then diagnostics of an operation byte, two line and two column
// bytes and a text each, until the input ends.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "diagnostics/annotated_location.h"
#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/diagnostic_path.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/logical_location.h"
#include "strict_json.h"

namespace {

constexpr int LINES = 6;
constexpr int COLUMNS = 200;

class input_reader {
public:
    input_reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return done() ? 0 : data_[at_++]; }
    // A length byte and that many bytes (as many as are left).
    std::string text()
    {
        const size_t length = byte();
        const size_t taken = length < size_ - at_ ? length : size_ - at_;
        std::string bytes(reinterpret_cast<const char*>(data_ + at_), taken);
        at_ += taken;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

const char* const WORK_FILES[] = {"a.c", "out.sarif", "out.tov.json"};

// A private directory for the source and the logs, made once and removed
// at exit.
const std::string& work_directory()
{
    static const std::string directory = [] {
        char pattern[] = "/tmp/machine-output-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern);
    }();
    static const bool cleaned_at_exit = std::atexit([] {
                                            for (const char* name : WORK_FILES)
                                                std::remove((work_directory() + "/" + name).c_str());
                                            rmdir(work_directory().c_str());
                                        }) == 0;
    (void)cleaned_at_exit;
    return directory;
}

std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string option_text;

char* option_name(diagnostic_engine*, int option, diagnostic_kind, diagnostic_kind)
{
    return option > 0 ? diagnostic_format_string("%s", option_text.c_str()) : nullptr;
}

char* option_url(diagnostic_engine*, int option)
{
    return option == 2 ? diagnostic_format_string("https://docs.invalid/%s", option_text.c_str()) : nullptr;
}

struct fuzz_provider : client_data_provider {
    explicit fuzz_provider(const std::string& name) : name(name)
    {
        logical = {this->name.c_str(), this->name.c_str(), nullptr, LOGICAL_LOCATION_FUNCTION};
    }
    const logical_location* current_logical_location() const override { return &logical; }
    const char* source_language(const char*) const override { return name.c_str(); }

    std::string name;
    logical_location logical;
};

class fuzz_run {
public:
    fuzz_run(uint8_t flags, const std::string& second_name)
    {
        line_map_set_init(&maps, BUILTINS_LOCATION);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        source = work_directory() + "/a.c";
        // Under a directory that does not exist, so that no file is ever read.
        second = (flags & 8 ? "/nonexistent-fuzz-directory/" : "nonexistent-fuzz-directory/") + second_name;
        add_file(source.c_str());
        add_file(second.c_str());
        global_line_maps = &maps;
    }
    ~fuzz_run()
    {
        global_line_maps = nullptr;
        linemap_release(&maps);
        linemap_free_storage(&maps);
    }

    location_t at(uint8_t line, uint8_t column)
    {
        return linemap_line_column_location(&maps, &maps.ordinary_maps[line & 1], 1 + (line >> 1) % LINES,
                                            column % COLUMNS);
    }
    location_t range(uint8_t line, uint8_t first, uint8_t last_line, uint8_t last)
    {
        return location_make(at(line, first), at(line, first), at(last_line, last));
    }

    line_map_set maps{};

private:
    void add_file(const char* name)
    {
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, name, 1);
        for (int line = 1; line <= LINES + 1; line++)
            linemap_begin_line(&maps, line, COLUMNS);
    }

    std::string source;
    std::string second;
};

void report(fuzz_run& run, input_reader& in, pp_context* printer)
{
    const uint8_t operation = in.byte();
    const uint8_t line = in.byte(), column = in.byte(), last_line = in.byte(), last = in.byte();
    const std::string text = in.text();
    const char* message = text.c_str();
    annotated_location where(&run.maps, run.range(line, column, last_line, last));
    switch (operation % 6) {
    case 0:
        error_at(&where, "%s", message);
        break;
    case 1:
        warning_at(&where, 1 + operation / 6 % 2, "%s", message);
        break;
    case 2:
        inform(&where, "%s", message);
        break;
    case 3: {
        diagnostic_group_scope group;
        error_at(&where, "%s", message);
        inform(run.at(last_line, last), "%s", message);
        inform(run.at(last_line, last), "%s", message);
        break;
    }
    case 4:
        where.add_replacement(location_pair{run.at(line, column), run.at(last_line, last)}, message);
        where.add_insertion_before(run.at(last_line, column), message);
        error_at(&where, "%s", message);
        break;
    case 5: {
        basic_event_path path(printer);
        for (int i = 0; i < operation / 6 % 4; i++)
            path.add_event(run.at(line + i, column + i), nullptr, i, "%s", message);
        where.path = &path;
        metadata_record metadata;
        metadata.cwe = 1 + last % 200;
        warning_meta(&where, metadata, 0, "%s", message);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    input_reader in(data, size);
    const uint8_t flags = in.byte();
    const std::string second_name = in.text();
    const std::string source = in.text();
    option_text = in.text();
    std::ofstream(work_directory() + "/a.c", std::ios::binary) << source;

    program_name = "tov";
    diagnostic_engine* engine = global_diagnostic_engine;
    diagnostic_engine_init(engine, 3);
    engine->option_name_hook = option_name;
    engine->option_url_hook = option_url;
    engine->column_unit = flags & 2 ? COLUMN_UNIT_BYTE : COLUMN_UNIT_DISPLAY;
    if (flags & 4)
        engine->client_data_hooks = new fuzz_provider(option_text);
    const bool sarif = flags & 1;
    const std::string base = work_directory() + "/out";
    const std::string log = base + (sarif ? ".sarif" : ".tov.json");
    std::remove(log.c_str());
    {
        fuzz_run run(flags, second_name);
        diagnostic_output_format_init(engine, base.c_str(), sarif ? 4 : 2);
        for (int count = 0; !in.done() && count < 64; count++)
            report(run, in, engine->printer);
        diagnostic_engine_finish(engine);
    }
    const std::string written = read_file(log);
    const std::string error = strict_json_error(written);
    if (!error.empty()) {
        std::fprintf(stderr, "invalid %s log: %s\n%s\n", sarif ? "SARIF" : "JSON", error.c_str(), written.c_str());
        std::abort();
    }
    return 0;
}
