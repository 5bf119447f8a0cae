#include "ar_wrapper/wrapper_main.h"

#include "ar_wrapper/configuration.h"
#include "ar_wrapper/file_search.h"
#include "ar_wrapper/personality.h"
#include "ar_wrapper/prefix_option.h"
#include "ar_wrapper/run_program.h"
#include "ar_wrapper/search_lists.h"
#include "ar_wrapper/tool_arguments.h"
#include "ar_wrapper/tool_status.h"
#include "support/concat.h"
#include "support/pex.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The program's path for relocation: under TOV_EXEC_PREFIX a new text.
char* program_path_for(const tool_personality& personality)
{
    const char* exec_prefix = std::getenv("TOV_EXEC_PREFIX");
    if (exec_prefix == nullptr)
        return nullptr;
    return concat_strings(exec_prefix, personality.exec_prefix_name, nullptr);
}

char* find_tool(const wrapper_search_lists& lists, const char* tool_name)
{
    char* found = find_on_prefixes(&lists.targets, tool_name, X_OK);
    return found != nullptr ? found : find_on_prefixes(&lists.paths, tool_name, X_OK);
}

// Runs the tool found in the lists; the exit status to end with.
int run_tool(const tool_personality& personality, const wrapper_search_lists& lists, int argc, char** argv)
{
    char* plugin_path = find_on_prefixes(&lists.targets, plugin_file_name, R_OK);
    if (plugin_path == nullptr) {
        std::fprintf(stderr, "%s: Cannot find plugin '%s'\n", argv[0], plugin_file_name);
        return 1;
    }
    char* tool_path = find_tool(lists, personality.tool_name);
    if (tool_path == nullptr) {
        std::fprintf(stderr, "%s: Cannot find binary '%s'\n", argv[0], personality.tool_name);
        std::free(plugin_path);
        return 1;
    }

    char** arguments = build_tool_arguments(personality, tool_path, plugin_path, argc, argv);
    char* program_name = concat_strings("tov-", tool_path, nullptr);
    int status = 0;
    int error_number = 0;
    const char* error = run_single_program(PEX_FINAL_STAGE | PEX_SEARCH_PATH, tool_path, arguments, program_name,
                                           nullptr, nullptr, &status, &error_number);
    int exit_status = 1;
    if (error != nullptr)
        std::fprintf(stderr, "Error running %s: %s\n", tool_path, error);
    else
        exit_status = exit_status_for_tool(tool_path, status);
    std::free(program_name);
    free_tool_arguments(arguments, argc, argv);
    std::free(tool_path);
    std::free(plugin_path);
    return exit_status;
}

}  // namespace

int archive_wrapper_main(const tool_personality& personality, int argc, char** argv)
{
    // Started with an empty argument vector: go on under the program's own name.
    char* own_name[] = {const_cast<char*>(personality.exec_prefix_name), nullptr};
    if (argc < 1 || argv[0] == nullptr) {
        argc = 1;
        argv = own_name;
    }

    wrapper_search_lists lists;
    char* program_path = program_path_for(personality);
    build_search_lists(program_path != nullptr ? program_path : argv[0], &lists);
    std::free(program_path);

    prefix_option option = take_prefix_option(&argc, argv);
    if (option.outcome == prefix_option_outcome::missing_directory) {
        std::fputs("Usage: tov-ar [-B prefix] ar arguments ...\n", stderr);
        return 1;
    }
    if (option.outcome == prefix_option_outcome::taken) {
        add_prefix_directory(&lists, option.directory);
        std::free(option.directory);
    }
    return run_tool(personality, lists, argc, argv);
}
