// The process-wide state of one driver run, shared by the driver steps and
// the spec interpreter.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "driver/owned.h"

struct option_values;

enum save_temps_kind : int {
    SAVE_TEMPS_NONE = 0,
    SAVE_TEMPS_CWD = 1,
    SAVE_TEMPS_DUMP = 2,
    SAVE_TEMPS_OBJ = 3
};

struct driver_run_state {
    const char* program_name = nullptr;
    bool response_files_used = false;
    int verbose = 0;
    int verbose_only = 0;
    bool print_help_list = false;
    bool print_version = false;
    int subprocess_help_mode = 0;  // 1 --target-help, 2 --help=
    owned_file times_file;

    int save_temps_mode = SAVE_TEMPS_NONE;
    bool save_temps_overrides_dumpdir = false;
    owned_text dump_dir;
    owned_text dump_base;
    owned_text dump_base_ext;
    std::size_t dump_dir_length = 0;
    bool dump_dir_dash_added = false;
    owned_text output_base;
    std::size_t output_base_length = 0;

    const char* output_name = nullptr;
    bool output_given = false;
    bool no_link = false;
    bool preprocess_only = false;
    const char* current_language = nullptr;
    long last_language_input_count = -1;
    const char* wpa_mode = nullptr;

    int compare_debug_state = 0;
    const char* compare_debug_options = nullptr;
    bool compare_debug_second_run = false;

    const char* completion_prefix = nullptr;
    const char* system_root = nullptr;
    bool system_root_changed = false;
    owned_text sysroot_suffix;
    owned_text sysroot_headers_suffix;
    const char* linker_suffix = nullptr;
    owned_text offload_targets;
    // Names from the command line.
    std::vector<const char*> user_specs_files;
    bool undefined_env_allowed = false;

    int killed_by_signal_count = 0;
    int highest_exit_status = 1;
    int commands_run = 0;

    std::size_t added_library_count = 0;
    owned_array<char> linker_input_flags;
    owned_array<const char*> compiler_outputs;
    bool inputs_combinable = false;

    owned_text_list assembler_options;
    owned_text_list preprocessor_options;
    owned_text_list linker_options;
    // Texts the driver made for tables that hold them without owning them
    // (switches, inputs, outputs, child arguments, the environment).
    owned_text_list run_texts;

    owned_text tov_exec_prefix;
    owned_text tov_libexec_prefix;
    const char* machine_suffix = "";
    const char* just_machine_suffix = "";
    const char* compiler_version = nullptr;

    owned_text multilib_dir;
    owned_text multilib_os_dir;
    owned_text multiarch_dir;

    // -print-file-name= after -print-libtov-file-name.
    const char* print_file_name = nullptr;

    owned_obstack driver_obstack;
};

extern driver_run_state run_state;

// The option values and their was-set record the driver's handlers work on.
extern option_values* driver_options;
extern option_values* driver_options_set;

// Keeps text, made by the driver, until the run state is reset; returns it.
char* keep_for_run(char* text);

// Returns every field to its initial value, freeing what the fields hold.
void reset_run_state_fields();
