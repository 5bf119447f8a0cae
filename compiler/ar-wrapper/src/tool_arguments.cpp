#include "ar_wrapper/tool_arguments.h"

#include "ar_wrapper/personality.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

#include <cstddef>
#include <cstdlib>

char** build_tool_arguments(const tool_personality& personality, const char* tool_path, const char* plugin_path,
                            int argc, char* const* argv)
{
    auto** arguments = static_cast<char**>(calloc_or_exit(static_cast<std::size_t>(argc) + 4, sizeof(char*)));
    int count = 0;
    arguments[count++] = const_cast<char*>(tool_path);
    arguments[count++] = const_cast<char*>("--plugin");
    arguments[count++] = const_cast<char*>(plugin_path);
    for (int i = 1; i < argc; ++i) {
        bool needs_dash = personality.dash_first_argument && i == 1 && argv[i][0] != '-';
        arguments[count++] = needs_dash ? concat_strings("-", argv[i], nullptr) : argv[i];
    }
    arguments[count] = nullptr;
    return arguments;
}

void free_tool_arguments(char** arguments, int argc, char* const* argv)
{
    if (argc > 1 && arguments[3] != argv[1])
        std::free(arguments[3]);
    std::free(arguments);
}
