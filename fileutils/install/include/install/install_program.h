// The install program: its settings, the per-file steps and its entry.
#pragma once
#include "fileutils/option_scan.h"

#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

struct copy_options;
struct savewd_record;

// Options that have no short form.
enum long_only_option {
    DEBUG_OPTION = 256,
    PRESERVE_CONTEXT_OPTION,
    STRIP_PROGRAM_OPTION,
    HELP_OPTION,
    VERSION_OPTION,
};

// The command line's options, as the option scanner takes them.
extern const char install_short_options[];
extern const long_option install_long_options[];

struct install_settings {
    mode_t file_mode = 0755;
    mode_t dir_mode = 0755;
    mode_t dir_mode_bits = 07777;
    const char* owner_name = nullptr;
    const char* group_name = nullptr;
    uid_t owner_id = static_cast<uid_t>(-1);
    gid_t group_id = static_cast<gid_t>(-1);
    bool strip_files = false;
    const char* strip_program = "strip";
    bool compare_first = false;
    bool directory_args = false;
};

extern install_settings install_config;

int install_main(int argc, char** argv);
void set_install_copy_options(copy_options* co);
[[noreturn]] void print_usage(int status);
void print_install_version();

bool install_to_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                     const copy_options* co);
bool install_into_dir(const char* src_name, const char* target_dir, int* target_dirfd, bool first_source,
                      bool make_leading, const copy_options* co);
bool create_dest_ancestors(const char* src_name, const char* dst_name, const copy_options* co, bool always_save);
int make_directory_operand(char* dir, savewd_record* wd, void* options);
int make_ancestor_dir(const char* dir, const char* component, void* options);
void announce_new_dir(const char* dir, void* options);
void prefixed_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// -C: whether the destination must be written at all.
bool copy_is_needed(const char* src_name, int dst_dirfd, const char* dst_relname);
bool contents_equal(int src_fd, int dst_fd);
bool run_strip(const char* dst_name);
// Resolves -o and -g; ends the program on an invalid name.
void resolve_owner_group();
// An -o or -g operand read as a number: digits only, within the id range.
bool parse_owner_id(const char* text, uintmax_t* value);
