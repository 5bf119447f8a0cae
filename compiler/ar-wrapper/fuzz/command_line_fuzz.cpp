// Splits the input at NUL bytes into an argument vector and runs the
// wrapper's command-line handling on it: the -B option, the tool's argument
// vector, and the input's first argument as a ":"-separated path list.
#include "ar_wrapper/personality.h"
#include "ar_wrapper/prefix_list.h"
#include "ar_wrapper/prefix_option.h"
#include "ar_wrapper/tool_arguments.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Leaves the head null, so the list's destructor finds nothing left to free.
void free_entries(tool_prefix_list* list)
{
    while (list->head != nullptr) {
        prefix_entry* next = list->head->next;
        std::free(list->head->directory);
        std::free(list->head);
        list->head = next;
    }
}

// Expects one entry more than there are colons, since empty elements count: "a::b" has to give
// three. Each directory must end in "/" and be no longer than the recorded longest length.
void check_path_list(const char* text)
{
    tool_prefix_list list;
    split_path_prefixes(text, &list);
    std::size_t elements = 1;
    for (const char* p = text; *p != '\0'; ++p)
        elements += *p == ':';
    std::size_t count = 0;
    for (const prefix_entry* entry = list.head; entry != nullptr; entry = entry->next) {
        ++count;
        std::size_t length = std::strlen(entry->directory);
        if (length == 0 || entry->directory[length - 1] != '/' || static_cast<int>(length) > list.longest_length)
            std::abort();
    }
    if (count != elements)
        std::abort();
    free_entries(&list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments{"tov-ar"};
    // Running while start equals the size adds a last, possibly empty, argument. Even an empty
    // input therefore yields arguments[1], which is used below.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    check_path_list(arguments[1].c_str());

    std::vector<char*> vector;
    // These pointers lead into the strings of arguments, so that vector must not change while they
    // are in use.
    for (std::string& argument : arguments)
        vector.push_back(argument.data());
    vector.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    prefix_option option = take_prefix_option(&argc, vector.data());
    // Taking out "-B" lowers argc, and the null has to move down with the remaining arguments.
    if (vector[static_cast<std::size_t>(argc)] != nullptr)
        std::abort();
    std::free(option.directory);
    if (argc < 1)
        return 0;

    char** tool_arguments = build_tool_arguments(ar_personality, "/t/ar", "/p/libquarrow.so", argc, vector.data());
    // The tool path, "--plugin" and the plug-in path fill places 0 to 2, so user arguments start
    // at 3. With argc at 3 they take places 3 and 4, and the null is at 5.
    for (int i = 0; i < argc - 1; ++i)
        if (tool_arguments[3 + i] == nullptr)
            std::abort();
    if (tool_arguments[argc + 2] != nullptr)
        std::abort();
    // A pointer other than vector[1] is a new copy with a dash added; the other user arguments
    // belong to the strings above.
    if (argc > 1 && tool_arguments[3] != vector[1])
        std::free(tool_arguments[3]);
    std::free(tool_arguments);
    return 0;
}
