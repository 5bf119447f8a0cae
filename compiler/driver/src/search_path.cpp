// Search paths: insertion with priorities and relocation, the walk over the
// multilib, multiarch and machine subdirectories, file lookup and joining.
#include "driver/search_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

search_path exec_search_path{nullptr, 0, "exec"};
search_path startfile_search_path{nullptr, 0, "startfile"};
search_path include_search_path{nullptr, 0, "include"};

void insert_prefix(search_path* path, const char* directory, const char* component, int priority,
                   int machine_suffix_requirement, int os_multilib)
{
    search_prefix** place = &path->first;
    while (*place != nullptr && (*place)->priority <= priority)
        place = &(*place)->next;

    char* translated = relocate_path(directory, component);
    int length = static_cast<int>(std::strlen(translated));
    if (length > path->longest_prefix_length)
        path->longest_prefix_length = length;

    auto* entry = static_cast<search_prefix*>(malloc_or_exit(sizeof(search_prefix)));
    entry->directory = translated;
    entry->next = *place;
    entry->machine_suffix_requirement = machine_suffix_requirement;
    entry->priority = priority;
    entry->os_multilib = os_multilib;
    *place = entry;
}

void add_target_system_prefix(const char* directory, const char* component)
{
    if (directory[0] != '/')
        fatal_error(UNKNOWN_LOCATION, "system path %qs is not absolute", directory);
    if (run_state.system_root == nullptr) {
        insert_prefix(&startfile_search_path, directory, component, PRIORITY_LAST, 0, 1);
        return;
    }
    std::string root = run_state.system_root;
    if (!root.empty() && root.back() == '/')
        root.pop_back();
    if (run_state.sysroot_suffix != nullptr)
        root += run_state.sysroot_suffix;
    root += directory;
    insert_prefix(&startfile_search_path, root.c_str(), "TOV", PRIORITY_LAST, 0, 1);
}

void clear_search_path(search_path* path)
{
    search_prefix* entry = path->first;
    while (entry != nullptr) {
        search_prefix* next = entry->next;
        std::free(entry->directory);
        std::free(entry);
        entry = next;
    }
    path->first = nullptr;
    path->longest_prefix_length = 0;
}

namespace {

struct walk_suffixes {
    std::string multi_dir;  // empty when none
    std::string os_dir;
    std::string arch_suffix;
    std::string multi_suffix;
    std::string just_multi_suffix;
};

bool is_set_and_not_dot(const char* text) { return text != nullptr && std::strcmp(text, ".") != 0; }

// One pass over the list; null when nothing was found.
void* walk_once(const search_path* path, const walk_suffixes& s, bool skip_multi, bool skip_os, char* buffer,
                prefix_walk_callback callback, void* data)
{
    for (const search_prefix* entry = path->first; entry != nullptr; entry = entry->next) {
        std::size_t length = std::strlen(entry->directory);
        std::memcpy(buffer, entry->directory, length + 1);
        auto candidate = [&](const std::string& suffix) -> void* {
            std::memcpy(buffer + length, suffix.c_str(), suffix.size() + 1);
            return callback(buffer, data);
        };
        void* found = nullptr;
        if (!skip_multi && (found = candidate(s.multi_suffix)) != nullptr)
            return found;
        if (!skip_multi && entry->machine_suffix_requirement == 2 &&
            (found = candidate(s.just_multi_suffix)) != nullptr)
            return found;
        if (!skip_multi && entry->machine_suffix_requirement == 0 && !s.arch_suffix.empty() &&
            (found = candidate(s.arch_suffix)) != nullptr)
            return found;
        if (entry->machine_suffix_requirement != 0)
            continue;
        bool pass_off = entry->os_multilib ? skip_os : skip_multi;
        if (pass_off)
            continue;
        if ((found = candidate(entry->os_multilib ? s.os_dir : s.multi_dir)) != nullptr)
            return found;
    }
    return nullptr;
}

}  // namespace

void* walk_prefix_dirs(const search_path* path, bool use_multilibs, std::size_t extra_space,
                       prefix_walk_callback callback, void* data)
{
    walk_suffixes s;
    s.multi_suffix = run_state.machine_suffix;
    s.just_multi_suffix = run_state.just_machine_suffix;
    if (use_multilibs && is_set_and_not_dot(run_state.multilib_dir)) {
        s.multi_dir = std::string(run_state.multilib_dir) + "/";
        s.multi_suffix += s.multi_dir;
        s.just_multi_suffix += s.multi_dir;
    }
    if (use_multilibs && is_set_and_not_dot(run_state.multilib_os_dir))
        s.os_dir = std::string(run_state.multilib_os_dir) + "/";
    if (run_state.multiarch_dir != nullptr)
        s.arch_suffix = std::string(run_state.multiarch_dir) + "/";

    std::size_t longest = s.multi_suffix.size();
    if (s.os_dir.size() > longest)
        longest = s.os_dir.size();
    if (s.arch_suffix.size() > longest)
        longest = s.arch_suffix.size();
    if (s.just_multi_suffix.size() > longest)
        longest = s.just_multi_suffix.size();
    auto* buffer = static_cast<char*>(
        malloc_or_exit(static_cast<std::size_t>(path->longest_prefix_length) + extra_space + 1 + longest));

    bool skip_multi = false;
    bool skip_os = false;
    void* found = nullptr;
    for (int pass = 0; pass < 3; ++pass) {
        found = walk_once(path, s, skip_multi, skip_os, buffer, callback, data);
        if (found != nullptr)
            break;
        bool had_multi = !s.multi_dir.empty();
        bool had_os = !s.os_dir.empty();
        if (!had_multi && !had_os)
            break;
        if (had_multi) {
            s.multi_dir.clear();
            s.multi_suffix = run_state.machine_suffix;
            s.just_multi_suffix = run_state.just_machine_suffix;
        } else {
            skip_multi = true;
        }
        if (had_os)
            s.os_dir.clear();
        else
            skip_os = true;
    }
    if (found != buffer)
        std::free(buffer);
    return found;
}

namespace {

struct file_lookup {
    const char* name;
    int mode;
};

void* probe_file_in_dir(char* buffer, void* data)
{
    const auto* lookup = static_cast<const file_lookup*>(data);
    std::strcat(buffer, lookup->name);
    if (lookup->mode == ACCESS_EXECUTE) {
        struct stat status;
        if (stat(buffer, &status) != 0 || S_ISDIR(status.st_mode))
            return nullptr;
    }
    return access(buffer, lookup->mode) == 0 ? buffer : nullptr;
}

struct join_state {
    std::string text;
    bool check_directories;
    bool first;
};

void* add_dir_to_search_list(char* buffer, void* data)
{
    auto* state = static_cast<join_state*>(data);
    if (state->check_directories && !dir_exists(buffer, false))
        return nullptr;
    if (!state->first)
        state->text += ':';
    state->text += buffer;
    state->first = false;
    return nullptr;
}

}  // namespace

char* locate_file(const search_path* path, const char* name, int access_mode, bool use_multilibs)
{
    if (name[0] == '/')
        return access(name, access_mode) == 0 ? strdup_or_exit(name) : nullptr;
    file_lookup lookup{name, access_mode};
    return static_cast<char*>(walk_prefix_dirs(path, use_multilibs, std::strlen(name), probe_file_in_dir, &lookup));
}

char* join_search_dirs(const search_path* path, const char* leading_text, bool check_directories, bool use_multilibs)
{
    join_state state{std::string(leading_text) + "=", check_directories, true};
    walk_prefix_dirs(path, use_multilibs, 0, add_dir_to_search_list, &state);
    return strdup_or_exit(state.text.c_str());
}

bool dir_exists(const char* path, bool linker_rule)
{
    if (linker_rule) {
        static const char* const linker_dirs[] = {"/lib", "/lib/", "/usr/lib", "/usr/lib/"};
        for (const char* dir : linker_dirs)
            if (std::strcmp(path, dir) == 0)
                return false;
    }
    std::string probe = path;
    if (probe.empty() || probe.back() != '/')
        probe += '/';
    probe += '.';
    struct stat status;
    return stat(probe.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
