// What each driver option does to the run state and the switch table.
#include "driver/driver_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/input_files.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/standard_streams.h"
#include "driver/switch_table.h"
#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

namespace {

void save_decoded(const decoded_option* decoded, bool validated)
{
    record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, validated, true);
}

void append_to(heap_vector<char*>& list, const char* text, std::size_t length)
{
    list.push(strndup_or_exit(text, length));
}

// Calls save for every ","-separated piece of text, empty pieces included.
template <typename Save>
void for_each_comma_piece(const char* text, Save save)
{
    for (;;) {
        const char* comma = std::strchr(text, ',');
        std::size_t length = comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
        save(text, length);
        if (comma == nullptr)
            return;
        text = comma + 1;
    }
}

void set_source_date_epoch()
{
    std::time_t now = std::time(nullptr);
    unsigned long long seconds = now < 0 ? 0 : static_cast<unsigned long long>(now);
    char text[32];
    std::snprintf(text, sizeof text, "%llu", seconds);
    setenv("SOURCE_DATE_EPOCH", text, 0);
}

void handle_compare_debug(const decoded_option* decoded, const char* replacement)
{
    if (decoded->canonical_count != 1)
        internal_error("%<-fcompare-debug%> with more than one element in %qs", "driver_handle_option");
    const char* options = run_state.compare_debug_options;
    run_state.compare_debug_state = options != nullptr && options[0] != '\0' ? 1 : -1;
    record_switch(replacement, 0, nullptr, false, true);
    set_source_date_epoch();
}

bool offload_target_listed(const char* list, const std::string& name)
{
    if (list == nullptr)
        return false;
    std::string targets = std::string(":") + list + ":";
    return targets.find(":" + name + ":") != std::string::npos;
}

void update_offload_list(const char* argument)
{
    if (argument[0] == '-')
        return;
    const char* equals = std::strchr(argument, '=');
    std::string names = equals != nullptr ? std::string(argument, equals) : std::string(argument);
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = names.find(',', start);
        std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name == "default") {
            std::free(run_state.offload_targets);
            run_state.offload_targets = nullptr;
        } else if (name == "disable" || !parse_offload_option(name.c_str(), name.size())) {
            std::free(run_state.offload_targets);
            run_state.offload_targets = strdup_or_exit("");
            return;
        } else if (!offload_target_listed(run_state.offload_targets, name)) {
            char* old = run_state.offload_targets;
            run_state.offload_targets = old != nullptr && old[0] != '\0' ? concat_strings(old, ":", name.c_str(), nullptr)
                                                                        : strdup_or_exit(name.c_str());
            std::free(old);
        }
        if (comma == std::string::npos)
            return;
        start = comma + 1;
    }
}

void check_offload_options_targets(const char* argument)
{
    if (argument[0] == '-')
        return;
    const char* equals = std::strchr(argument, '=');
    if (equals == nullptr) {
        error_at(UNKNOWN_LOCATION, "%<=%>options missing after %<-foffload-options=%>target");
        return;
    }
    for_each_comma_piece(std::string(argument, equals).c_str(),
                         [](const char* piece, std::size_t length) { parse_offload_option(piece, length); });
}

void replace_text(char*& field, const char* argument)
{
    std::free(field);
    field = strdup_or_exit(argument);
}

void add_b_directory(const char* argument)
{
    std::string directory = argument;
    if (!directory.empty() && directory.back() != '/' && dir_exists(argument, false))
        directory += '/';
    for (search_path* path : {&exec_search_path, &startfile_search_path, &include_search_path})
        insert_prefix(path, directory.c_str(), nullptr, PRIORITY_B_OPTION, 0, 0);
}

[[noreturn]] void print_and_exit(const char* text)
{
    std::printf("%s\n", text);
    exit_after_printing();
}

}  // namespace

void save_assembler_arg(const char* text, std::size_t length) { append_to(run_state.assembler_options, text, length); }
void save_preprocessor_arg(const char* text, std::size_t length)
{
    append_to(run_state.preprocessor_options, text, length);
}
void save_linker_arg(const char* text, std::size_t length) { append_to(run_state.linker_options, text, length); }

bool parse_offload_option(const char* name, std::size_t length)
{
    if (length == 0)
        return true;
    std::string target(name, length);
    error_at(UNKNOWN_LOCATION, "TOV is not configured to support %qs as %<-foffload=%> argument", target.c_str());
    heap_vector<const char*> candidates;
    candidates.push("default");
    candidates.push("disable");
    char* list = nullptr;
    const char* hint = candidates_list_and_hint(target.c_str(), &list, &candidates);
    if (hint != nullptr)
        inform(UNKNOWN_LOCATION, "valid %<-foffload=%> arguments are: %s; did you mean %qs?", list, hint);
    else
        inform(UNKNOWN_LOCATION, "valid %<-foffload=%> arguments are: %s", list);
    std::free(list);
    candidates.release();
    return false;
}

bool keep_unknown_option(const decoded_option* decoded)
{
    const char* text = decoded->original_text;
    if (std::strncmp(text, "-Wno-", 5) == 0 && (decoded->errors & ERR_NEGATIVE_FORM) == 0) {
        record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, false, true);
        return false;
    }
    if (decoded->option_index == option_index_unknown) {
        record_switch(decoded->canonical[0], decoded->canonical_count - 1, decoded->canonical + 1, false, false);
        return false;
    }
    return true;
}

void report_wrong_language_option(const decoded_option* decoded, std::uint32_t /*language_mask*/)
{
    const option_record& option = option_table[decoded->option_index];
    if ((option.attributes & OPTA_REJECT_DRIVER) != 0) {
        error_at(UNKNOWN_LOCATION, "unrecognized command-line option %qs", decoded->original_text);
        return;
    }
    save_decoded(decoded, false);
}

bool driver_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t /*language_mask*/, diagnostic_kind kind, location_t location,
                          const option_handler_set* /*handlers*/, diagnostic_engine* engine,
                          void (*/*target_override_hook*/)())
{
    if (values != driver_options || was_set != driver_options_set || kind != DIAG_UNSPECIFIED || location != 0 ||
        engine != global_diagnostic_engine)
        internal_error("unexpected arguments to %qs", "driver_handle_option");

    const char* arg = decoded->argument;
    bool validated = false;
    switch (decoded->option_index) {
    case OPT_hash:
        run_state.verbose = 1;
        ++run_state.verbose_only;
        return true;
    case OPT_v:
        run_state.verbose = 1;
        break;
    case OPT__completion_:
        run_state.completion_prefix = arg;
        validated = true;
        break;
    case OPT__help:
        run_state.print_help_list = true;
        save_assembler_arg("--help", 6);
        save_linker_arg("--help", 6);
        break;
    case OPT__help_:
        run_state.subprocess_help_mode = 2;
        break;
    case OPT__target_help:
        run_state.subprocess_help_mode = 1;
        save_assembler_arg("--target-help", 13);
        save_linker_arg("--target-help", 13);
        break;
    case OPT__version:
        run_state.print_version = true;
        save_assembler_arg("--version", 9);
        save_linker_arg("--version", 9);
        break;
    case OPT__sysroot_:
        run_state.system_root = arg;
        run_state.system_root_changed = true;
        validated = true;
        break;
    case OPT__no_sysroot_suffix:
        return true;
    case OPT_B:
        add_b_directory(arg);
        validated = true;
        break;
    case OPT_E:
        run_state.preprocess_only = true;
        break;
    case OPT_L:
    case OPT_F:
        record_switch(keep_for_run(concat_strings(decoded->option_index == OPT_L ? "-L" : "-F", arg, nullptr)), 0,
                      nullptr, false, true);
        return true;
    case OPT_Wa_:
        for_each_comma_piece(arg, save_assembler_arg);
        return true;
    case OPT_Wp_:
        for_each_comma_piece(arg, save_preprocessor_arg);
        return true;
    case OPT_Wl_:
        for_each_comma_piece(arg, [](const char* piece, std::size_t length) {
            record_input_file(keep_for_run(strndup_or_exit(piece, length)), "*");
        });
        return true;
    case OPT_Xassembler:
        save_assembler_arg(arg, std::strlen(arg));
        return true;
    case OPT_Xpreprocessor:
        save_preprocessor_arg(arg, std::strlen(arg));
        return true;
    case OPT_Xlinker:
        record_input_file(arg, "*");
        return true;
    case OPT_l:
        record_input_file(keep_for_run(concat_strings("-l", arg, nullptr)), "*");
        return true;
    case OPT_o: {
        run_state.output_given = true;
        run_state.output_name = arg;
        const char* argument[] = {arg};
        record_switch("-o", 1, argument, false, true);
        return true;
    }
    case OPT_x:
        if (std::strcmp(arg, "none") == 0) {
            run_state.current_language = nullptr;
        } else {
            run_state.current_language = arg;
            run_state.last_language_input_count = static_cast<long>(input_files.count);
        }
        return true;
    case OPT_dumpdir:
        replace_text(run_state.dump_dir, arg);
        run_state.save_temps_overrides_dumpdir = false;
        break;
    case OPT_dumpbase:
        replace_text(run_state.dump_base, arg);
        break;
    case OPT_dumpbase_ext:
        replace_text(run_state.dump_base_ext, arg);
        break;
    case OPT_save_temps:
        if (run_state.save_temps_mode == SAVE_TEMPS_NONE)
            run_state.save_temps_mode = SAVE_TEMPS_DUMP;
        validated = true;
        break;
    case OPT_save_temps_:
        if (std::strcmp(arg, "cwd") == 0)
            run_state.save_temps_mode = SAVE_TEMPS_CWD;
        else if (std::strcmp(arg, "obj") == 0 || std::strcmp(arg, "object") == 0)
            run_state.save_temps_mode = SAVE_TEMPS_OBJ;
        else
            fatal_error(UNKNOWN_LOCATION, "%qs is an unknown %<-save-temps%> option", decoded->original_text);
        run_state.save_temps_overrides_dumpdir = true;
        break;
    case OPT_specs_:
        run_state.user_specs_files.push(arg);
        validated = true;
        break;
    case OPT_time_:
        if (run_state.times_file != nullptr)
            std::fclose(run_state.times_file);
        run_state.times_file = std::fopen(arg, "a");
        return true;
    case OPT_dumpspecs:
        dump_specs();
        exit_after_printing();
    case OPT_dumpversion:
    case OPT_dumpfullversion:
        print_and_exit("13.3.0");
    case OPT_dumpmachine:
        print_and_exit("aarch64-marlow-linux-musl");
    case OPT_print_libtov_file_name:
        run_state.print_file_name = "libtov.a";
        return true;
    case OPT_print_file_name_:
        run_state.print_file_name = arg;
        return true;
    case OPT_no_canonical_prefixes:
    case OPT_pass_exit_codes:
    case OPT_print_multi_directory:
    case OPT_print_multi_lib:
    case OPT_print_multi_os_directory:
    case OPT_print_multiarch:
    case OPT_print_prog_name_:
    case OPT_print_search_dirs:
    case OPT_print_sysroot:
    case OPT_print_sysroot_headers_suffix:
    case OPT_time:
    case OPT_wrapper:
        return true;
    case OPT_pie:
    case OPT_pipe:
    case OPT_shared_libtov:
    case OPT_static_libtov:
    case OPT_static_libvamfortran:
    case OPT_static_libvamm2:
    case OPT_static_libphobos:
    case OPT_static_libquillet:
    case OPT_static_libkarstxx:
        validated = true;
        break;
    case OPT_fcompare_debug:
        if (decoded->value != 0) {
            run_state.compare_debug_options = "-gtoggle";
            handle_compare_debug(decoded, "-fcompare-debug=-gtoggle");
        } else {
            run_state.compare_debug_options = nullptr;
            handle_compare_debug(decoded, "-fcompare-debug=");
        }
        return true;
    case OPT_fcompare_debug_:
        if (arg == nullptr)
            internal_error("%<-fcompare-debug=%> without argument in %qs", "driver_handle_option");
        run_state.compare_debug_options = arg[0] != '\0' ? arg : nullptr;
        handle_compare_debug(decoded, decoded->canonical[0]);
        return true;
    case OPT_fcompare_debug_second:
        run_state.compare_debug_second_run = true;
        break;
    case OPT_fdiagnostics_color_:
        diagnostic_setup_color(global_diagnostic_engine, static_cast<int>(decoded->value));
        break;
    case OPT_fdiagnostics_urls_:
        diagnostic_setup_urls(global_diagnostic_engine, static_cast<int>(decoded->value));
        break;
    case OPT_fdiagnostics_format_:
        diagnostic_output_format_init(global_diagnostic_engine, diagnostics_output_base(driver_options),
                                      static_cast<int>(decoded->value));
        break;
    case OPT_foffload_:
        update_offload_list(arg);
        if (arg[0] == '-' || std::strchr(arg, '=') != nullptr)
            record_switch(keep_for_run(concat_strings("-foffload-options=", arg, nullptr)), 0, nullptr, false, true);
        return true;
    case OPT_foffload_options_:
        check_offload_options_targets(arg);
        break;
    case OPT_fuse_ld_dovrel:
        run_state.linker_suffix = ".dovrel";
        break;
    case OPT_fuse_ld_tarnel:
        run_state.linker_suffix = ".tarnel";
        break;
    case OPT_fuse_ld_mold:
        run_state.linker_suffix = ".mold";
        break;
    case OPT_fwpa:
        run_state.wpa_mode = "";
        break;
    default:
        break;
    }
    save_decoded(decoded, validated);
    return true;
}

const option_handler_set* driver_handler_set()
{
    static const option_handler_set handlers = {
        keep_unknown_option,
        report_wrong_language_option,
        nullptr,
        3,
        {{driver_handle_option, OPTF_DRIVER}, {common_handle_option, OPTF_COMMON}, {target_handle_option, OPTF_TARGET}},
    };
    return &handlers;
}
