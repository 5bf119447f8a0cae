#include "ar_wrapper/search_lists.h"

#include "ar_wrapper/configuration.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/relocation.h"

#include <cstdlib>

namespace {

char* relocated_or_configured(const char* program_path, const char* configured)
{
    char* relocated = relocate_prefix(program_path, configured_bin_directory, configured);
    return relocated != nullptr ? relocated : strdup_or_exit(configured);
}

}  // namespace

wrapper_search_lists::~wrapper_search_lists()
{
    std::free(library_directory);
    std::free(private_programs_directory);
}

void build_search_lists(const char* program_path, wrapper_search_lists* lists)
{
    lists->library_directory = relocated_or_configured(program_path, configured_library_directory);
    char* private_programs = relocated_or_configured(program_path, configured_private_programs_directory);

    char* target_tools = concat_strings(lists->library_directory, target_triple, "/", compiler_version, "/",
                                        "../../../../", target_triple, "/", "bin", nullptr);
    split_path_prefixes(target_tools, &lists->targets);
    std::free(target_tools);

    lists->private_programs_directory =
        concat_strings(private_programs, target_triple, "/", compiler_version, "/", nullptr);
    std::free(private_programs);
    split_path_prefixes(lists->private_programs_directory, &lists->targets);

    env_path_prefixes("PATH", &lists->paths);
}

void add_prefix_directory(wrapper_search_lists* lists, const char* directory)
{
    prepend_prefix(&lists->paths, directory);
    prepend_prefix(&lists->targets, directory);
}
