// %b %B %i %o, temporary and kept names, and the directory options.
#include "spec/file_name_directives.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "driver/input_files.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "spec/child_arguments.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/obstack.h"
#include "support/temp_files.h"
#include "driver_settings.h"

namespace {

obstack* arg_stack() { return &run_state.driver_obstack; }

void append(const char* text, std::size_t length)
{
    obstack_append(arg_stack(), text, length);
    spec_state.arg_pending = true;
}

void append(const char* text) { append(text, std::strlen(text)); }

bool is_suffix_char(char c)
{
    return c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool dev_null_is_usable()
{
    struct stat status;
    return stat("/dev/null", &status) == 0 && !S_ISDIR(status.st_mode) && access("/dev/null", W_OK) == 0;
}

// False when the candidate is the current input under another name.
bool differs_from_input(const char* candidate)
{
    if (spec_state.input_stat_state == 0)
        spec_state.input_stat_state = stat(spec_state.input_name, &spec_state.input_stat) == 0 ? 1 : -1;
    if (spec_state.input_stat_state != 1)
        return true;
    struct stat status;
    if (stat(candidate, &status) != 0)
        return true;
    return status.st_dev != spec_state.input_stat.st_dev || status.st_ino != spec_state.input_stat.st_ino;
}

// -save-temps: the name the intermediate file keeps; null when it would be
// the input itself.
char* kept_name(const char* suffix, std::size_t suffix_length)
{
    const char* base = run_state.output_base != nullptr ? run_state.output_base : "";
    std::size_t base_length = std::strlen(base);
    if (base_length == 0 && spec_state.input_basename != nullptr) {
        base = spec_state.input_basename;
        base_length = spec_state.basename_length;
    }
    if (base_length == 0 && !run_state.dump_dir_dash_added && suffix_length > 0) {
        ++suffix;
        --suffix_length;
    }
    std::size_t dir_length = run_state.dump_dir != nullptr ? std::strlen(run_state.dump_dir) : 0;
    char* name = static_cast<char*>(malloc_or_exit(dir_length + base_length + suffix_length + 1));
    if (dir_length != 0)
        std::memcpy(name, run_state.dump_dir, dir_length);
    std::memcpy(name + dir_length, base, base_length);
    std::memcpy(name + dir_length + base_length, suffix, suffix_length);
    name[dir_length + base_length + suffix_length] = '\0';
    if (spec_state.input_name != nullptr &&
        (std::strcmp(name, spec_state.input_name) == 0 || !differs_from_input(name))) {
        std::free(name);
        return nullptr;
    }
    return name;
}

temp_name_entry* find_temp_name(const char* suffix, int length, int unique)
{
    for (temp_name_entry* entry = spec_state.temp_names; entry != nullptr; entry = entry->next)
        if (entry->suffix_length == length && std::strcmp(entry->suffix, suffix) == 0 && entry->unique == unique)
            return entry;
    return nullptr;
}

const char* temporary_name(const char* suffix, char letter)
{
    int unique = letter == 'u' || letter == 'U' || letter == 'j' ? 1 : 0;
    int length = static_cast<int>(std::strlen(suffix));
    temp_name_entry* entry = find_temp_name(suffix, length, unique);
    bool reuse_found = letter == 'g' || letter == '|' || letter == 'm' || letter == 'U';
    if (entry != nullptr && reuse_found)
        return entry->file_name;
    if (entry == nullptr) {
        entry = static_cast<temp_name_entry*>(calloc_or_exit(1, sizeof(temp_name_entry)));
        entry->next = spec_state.temp_names;
        spec_state.temp_names = entry;
    } else {
        std::free(entry->suffix);
        std::free(entry->file_name);
    }
    entry->suffix = strdup_or_exit(suffix);
    entry->suffix_length = length;
    entry->unique = unique;
    entry->file_name = make_temporary_file(suffix);
    // Registered at once: the argument that names it may never be finished.
    register_temp_file(entry->file_name, true, false);
    entry->file_name_length = static_cast<int>(std::strlen(entry->file_name));
    spec_state.last_temp_name = entry->file_name;
    spec_state.last_temp_name_length = static_cast<std::size_t>(entry->file_name_length);
    return entry->file_name;
}

const char* skip_suffix_and_object(const char* p)
{
    while (is_suffix_char(*p))
        ++p;
    if (p[0] == '%' && p[1] == 'O')
        p += 2;
    return p;
}

}  // namespace

void select_input_file(const char* name)
{
    spec_state.input_name = name;
    spec_state.input_name_length = std::strlen(name);
    const char* slash = std::strrchr(name, '/');
    spec_state.input_basename = slash != nullptr ? slash + 1 : name;
    std::size_t length = std::strlen(spec_state.input_basename);
    spec_state.basename_length = length;
    spec_state.suffixed_basename_length = length;
    spec_state.input_suffix = "";
    for (std::size_t i = length; i-- > 1;) {
        if (spec_state.input_basename[i] == '.') {
            spec_state.basename_length = i;
            spec_state.input_suffix = spec_state.input_basename + i + 1;
            break;
        }
    }
    spec_state.input_stat_state = 0;
}

void append_base_name(bool with_suffix)
{
    if (spec_state.suffixed_basename_length == 0)
        fatal_error(UNKNOWN_LOCATION, "%qs used without an input file", with_suffix ? "%B" : "%b");
    if (!spec_state.arg_is_output && run_state.dump_dir != nullptr && run_state.dump_dir_length != 0)
        append(run_state.dump_dir, run_state.dump_dir_length);
    if (spec_state.arg_is_output || run_state.output_base == nullptr || run_state.output_base[0] == '\0')
        append(spec_state.input_basename, spec_state.basename_length);
    else
        append(run_state.output_base);
    if (run_state.compare_debug_state < 0)
        append(".gk");
    if (with_suffix)
        append(spec_state.input_basename + spec_state.basename_length,
               spec_state.suffixed_basename_length - spec_state.basename_length);
    spec_state.arg_pending = true;
}

const char* expand_temporary_name(const char* spec, const char* p, char letter)
{
    if (letter == 'j' && run_state.save_temps_mode == SAVE_TEMPS_NONE && dev_null_is_usable()) {
        append("/dev/null");
        spec_state.delete_mode = 0;
        return p;
    }
    if ((letter == '|' || letter == 'm') && option_use_pipes()) {
        if (letter == '|') {
            append("-");
            spec_state.delete_mode = 0;
        }
        return skip_suffix_and_object(p);
    }

    const char* start = p;
    while (is_suffix_char(*p))
        ++p;
    std::size_t run_length = static_cast<std::size_t>(p - start);
    char* suffix;
    if (p[0] == '%' && p[1] == 'O') {
        p += 2;
        if (is_suffix_char(*p))
            fatal_error(UNKNOWN_LOCATION, "spec %qs has invalid %<%%0%c%>", spec, *p);
        suffix = static_cast<char*>(malloc_or_exit(run_length + 3));
        std::memcpy(suffix, start, run_length);
        std::memcpy(suffix + run_length, ".o", 3);
    } else {
        suffix = strndup_or_exit(start, run_length);
    }
    if (run_state.compare_debug_state < 0)
        suffix = concat_strings_replacing(suffix, ".gk", suffix, nullptr);

    if (run_state.save_temps_mode != SAVE_TEMPS_NONE) {
        char* name = kept_name(suffix, std::strlen(suffix));
        if (name != nullptr) {
            std::free(spec_state.kept_temp_name);
            spec_state.kept_temp_name = name;
            spec_state.last_temp_name = name;
            spec_state.last_temp_name_length = std::strlen(name);
            append(name);
            spec_state.delete_mode = 0;
            std::free(suffix);
            return p;
        }
    }
    append(temporary_name(suffix, letter));
    std::free(suffix);
    spec_state.delete_mode = 1;
    return p;
}

void emit_input_names()
{
    if (!run_state.inputs_combinable) {
        append(spec_state.input_name != nullptr ? spec_state.input_name : "");
        return;
    }
    if (run_state.response_files_used)
        open_response_group();
    for (std::size_t i = 0; i < input_files.count; ++i) {
        input_file_record& input = input_files.entries[i];
        if (input.language != nullptr && input.language[0] == '*')
            continue;
        if (input.compiler != spec_state.input_compiler)
            continue;
        append(input.name);
        end_pending_argument();
        input.compiled = true;
    }
    if (run_state.response_files_used)
        close_response_file();
}

void emit_output_names()
{
    if (run_state.response_files_used)
        open_response_group();
    std::size_t count = input_files.count + run_state.added_library_count;
    if (run_state.compiler_outputs != nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            const char* output = run_state.compiler_outputs[i];
            if (output == nullptr)
                continue;
            append(output);
            end_pending_argument();
        }
    }
    if (run_state.response_files_used)
        close_response_file();
}

void* emit_prefixed_dir(char* directory, void* data)
{
    auto* request = static_cast<prefixed_dir_request*>(data);
    if (request->omit_relative && directory[0] != '/')
        return nullptr;
    std::size_t length = std::strlen(directory);
    if (request->appended_length != 0)
        std::memcpy(directory + length, request->appended, request->appended_length + 1);
    if (dir_exists(directory, true)) {
        do_spec_1(request->option, true, nullptr);
        if (request->separate_options)
            end_pending_argument();
        std::size_t shown = std::strlen(directory);
        if (request->appended_length == 0 && shown > 1 && directory[shown - 1] == '/')
            directory[shown - 1] = '\0';
        do_spec_1(directory, true, nullptr);
        end_pending_argument();
        if (request->appended_length == 0 && shown > 1 && directory[shown - 1] == '\0')
            directory[shown - 1] = '/';
    }
    directory[length] = '\0';
    return nullptr;
}

void emit_startfile_dirs()
{
    prefixed_dir_request request{"-L", "", 0, false, false};
    walk_prefix_dirs(&startfile_search_path, true, 0, emit_prefixed_dir, &request);
}

namespace {
void emit_include_dirs(const char* appended)
{
    prefixed_dir_request request{"-isystem", appended, std::strlen(appended), false, true};
    walk_prefix_dirs(&include_search_path, false, request.appended_length + 1, emit_prefixed_dir, &request);
}

void emit_option_pair(const char* option, const char* value)
{
    do_spec_1(option, true, nullptr);
    end_pending_argument();
    do_spec_1(value, true, nullptr);
    end_pending_argument();
}
}  // namespace

void emit_include_options()
{
    end_pending_argument();
    if (run_state.multilib_dir != nullptr)
        emit_option_pair("-imultilib", run_state.multilib_dir);
    if (run_state.multiarch_dir != nullptr)
        emit_option_pair("-imultiarch", run_state.multiarch_dir);
    if (run_state.tov_exec_prefix != nullptr)
        emit_option_pair("-iprefix", run_state.tov_exec_prefix);
    if (run_state.system_root_changed ||
        (run_state.system_root != nullptr && run_state.sysroot_headers_suffix != nullptr)) {
        char* root = concat_strings(run_state.system_root != nullptr ? run_state.system_root : "",
                                    run_state.sysroot_headers_suffix != nullptr ? run_state.sysroot_headers_suffix : "",
                                    nullptr);
        emit_option_pair("-isysroot", root);
    }
    emit_include_dirs("include");
    const char* headers_suffix_spec = named_spec_text("sysroot_hdrs_suffix_spec", 24);
    if (*headers_suffix_spec == '\0') {
        if (run_state.multiarch_dir != nullptr) {
            char* fixed = concat_strings("include-fixed/", run_state.multiarch_dir.get(), nullptr);
            emit_include_dirs(fixed);
            std::free(fixed);
        }
        emit_include_dirs("include-fixed");
    } else {
        char* fixed =
            concat_strings("include-fixed/", run_state.multilib_dir != nullptr ? run_state.multilib_dir : "", nullptr);
        emit_include_dirs(fixed);
        std::free(fixed);
    }
}
