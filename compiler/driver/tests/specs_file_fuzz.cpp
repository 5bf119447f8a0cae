// Fuzz target: the specs-file reader over a set of files that %include and
// %include_noerr find among themselves, with %rename and definitions.
// Input: the file read as a -specs= file, then further files, each after a
// line "%file NAME" (NAME of letters, digits, ".", "_" and "-"). The files
// live in a temporary directory that is the startfile search path. Errors
// are fatal in a real run; here they return to the target (fuzz_exit.h).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/diagnostic_engine.h"
#include "driver/compiler_table.h"
#include "driver/named_spec.h"
#include "driver/search_path.h"
#include "driver/specs_file.h"
#include "fuzz_exit.h"

namespace {

constexpr char file_marker[] = "%file ";

bool is_plain_name(const std::string& name)
{
    if (name.empty() || name.size() > 40 || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// The files of the input: the -specs= file first, named "main.specs".
std::vector<std::pair<std::string, std::string>> split_files(const std::string& input)
{
    std::vector<std::pair<std::string, std::string>> files{{"main.specs", ""}};
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        std::size_t next = end == std::string::npos ? input.size() : end + 1;
        std::string line = input.substr(at, next - at);
        if (line.compare(0, sizeof file_marker - 1, file_marker) == 0) {
            std::string name = line.substr(sizeof file_marker - 1);
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            files.emplace_back(is_plain_name(name) && name != "main.specs" ? name : "", "");
        } else {
            files.back().second += line;
        }
        at = next;
    }
    return files;
}

bool write_file(const std::string& path, const std::string& text)
{
    std::FILE* stream = std::fopen(path.c_str(), "w");
    if (stream == nullptr)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fclose(stream) == 0 && written;
}

// Every record of the list is found under its own name.
void check_named_specs()
{
    for (named_spec* spec = named_spec_list(); spec != nullptr; spec = spec->next)
        if (find_named_spec(spec->name, static_cast<std::size_t>(spec->name_length)) != spec)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos || size > 8192)
        return 0;
    std::vector<std::pair<std::string, std::string>> files = split_files(input);
    if (files.size() > 8)
        return 0;

    char directory_template[] = "/tmp/tov-specs-fuzz.XXXXXX";
    const char* directory_name = mkdtemp(directory_template);
    if (directory_name == nullptr)
        return 0;
    std::string directory = std::string(directory_name) + "/";
    std::vector<std::string> written;
    for (const auto& [name, text] : files) {
        if (name.empty() || !write_file(directory + name, text))
            continue;
        written.push_back(directory + name);
    }

    // As in a run: the built-in specs are in place before -specs= files.
    program_name = "tov";
    diagnostic_engine_init(global_diagnostic_engine, 0);
    init_spec_defaults();
    build_default_link_specs();
    insert_prefix(&startfile_search_path, directory.c_str(), nullptr, PRIORITY_LAST, 0, 0);
    std::string main_file = directory + "main.specs";
    if (!run_until_exit([&] { load_specs_file(main_file.c_str(), false, true); }))
        check_named_specs();

    forget_specs_files_being_read();
    reset_named_specs();
    reset_compiler_table();
    clear_search_path(&startfile_search_path);
    diagnostic_engine_finish(global_diagnostic_engine);
    for (const std::string& path : written)
        unlink(path.c_str());
    rmdir(directory_name);
    return 0;
}
