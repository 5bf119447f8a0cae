#include "ar_wrapper/prefix_option.h"

#include "support/concat.h"
#include "support/alloc_or_exit.h"

#include <cstring>

namespace {

void remove_elements(int* argc, char** argv, int first, int count)
{
    for (int i = first; i + count <= *argc; ++i)
        argv[i] = argv[i + count];
    *argc -= count;
}

char* directory_text(const char* directory)
{
    std::size_t length = std::strlen(directory);
    if (length >= 2 && directory[length - 1] != '/')
        return concat_strings(directory, "/", nullptr);
    return strdup_or_exit(directory);
}

}  // namespace

prefix_option take_prefix_option(int* argc, char** argv)
{
    prefix_option option;
    for (int i = 0; i < *argc; ++i) {
        if (std::strncmp(argv[i], "-B", 2) != 0)
            continue;
        if (argv[i][2] != '\0') {
            option.directory = directory_text(argv[i] + 2);
            remove_elements(argc, argv, i, 1);
        } else if (i + 1 < *argc) {
            option.directory = directory_text(argv[i + 1]);
            remove_elements(argc, argv, i, 2);
        } else {
            option.outcome = prefix_option_outcome::missing_directory;
            return option;
        }
        option.outcome = prefix_option_outcome::taken;
        return option;
    }
    return option;
}
