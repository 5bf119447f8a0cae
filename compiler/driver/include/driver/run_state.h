// The process-wide state of one driver run, shared by the driver steps and
// the spec interpreter.
#pragma once

#include <cstdio>

#include "containers/heap_vector.h"
#include "support/obstack.h"

struct option_values;

enum save_temps_kind : int { SAVE_TEMPS_NONE = 0, SAVE_TEMPS_CWD = 1, SAVE_TEMPS_DUMP = 2, SAVE_TEMPS_OBJ = 3 };

struct driver_run_state {
    const char* program_name = nullptr;
    bool response_files_used = false;
    int verbose = 0;
    int verbose_only = 0;
    bool print_help_list = false;
    bool print_version = false;
    int subprocess_help_mode = 0;  // 1 --target-help, 2 --help=
    std::FILE* times_file = nullptr;

    int save_temps_mode = SAVE_TEMPS_NONE;
    bool save_temps_overrides_dumpdir = false;
    char* dump_dir = nullptr;
    char* dump_base = nullptr;
    char* dump_base_ext = nullptr;
    std::size_t dump_dir_length = 0;
    bool dump_dir_dash_added = false;
    char* output_base = nullptr;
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
    char* sysroot_suffix = nullptr;
    char* sysroot_headers_suffix = nullptr;
    const char* linker_suffix = nullptr;
    char* offload_targets = nullptr;
    heap_vector<const char*> user_specs_files;
    bool undefined_env_allowed = false;

    int killed_by_signal_count = 0;
    int highest_exit_status = 1;
    int commands_run = 0;

    std::size_t added_library_count = 0;
    char* linker_input_flags = nullptr;
    const char** compiler_outputs = nullptr;
    bool inputs_combinable = false;

    heap_vector<char*> assembler_options;
    heap_vector<char*> preprocessor_options;
    heap_vector<char*> linker_options;
    // Texts the driver made for tables that hold them without owning them
    // (switches, inputs, outputs, child arguments, the environment).
    heap_vector<char*> run_texts;

    char* tov_exec_prefix = nullptr;
    char* tov_libexec_prefix = nullptr;
    const char* machine_suffix = "";
    const char* just_machine_suffix = "";
    const char* compiler_version = nullptr;

    char* multilib_dir = nullptr;
    char* multilib_os_dir = nullptr;
    char* multiarch_dir = nullptr;

    // -print-file-name= after -print-libtov-file-name.
    const char* print_file_name = nullptr;

    obstack driver_obstack{};
    bool driver_obstack_ready = false;
};

extern driver_run_state run_state;

// The option values and their was-set record the driver's handlers work on.
extern option_values* driver_options;
extern option_values* driver_options_set;

// Keeps text, made by the driver, until the run state is reset; returns it.
char* keep_for_run(char* text);

// Returns every field to its initial value (only the kept texts are freed
// here).
void reset_run_state_fields();
