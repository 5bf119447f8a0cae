/*
 * Builds and frees the linked lists of directories that file searches walk. Path texts and
 * environment variables are split into elements that end in "/", and each goes through
 * add_prefix_entry, which copies it and keeps the longest length up to date. The debug switch is
 * one flag shared by the whole process.
 */
#include "ar_wrapper/prefix_list.h"

#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool find_debug = false;

}  // namespace

tool_prefix_list::~tool_prefix_list()
{
    // The next pointer is read before its entry is freed.
    while (head != nullptr) {
        prefix_entry* next = head->next;
        std::free(head->directory);
        std::free(head);
        head = next;
    }
}

void set_find_debug(bool on) { find_debug = on; }

bool find_debug_enabled() { return find_debug; }

void add_prefix_entry(tool_prefix_list* list, const char* directory, bool at_front)
{
    auto* entry = static_cast<prefix_entry*>(malloc_or_exit(sizeof(prefix_entry)));
    entry->directory = strdup_or_exit(directory);
    entry->next = nullptr;

    // Searches size their buffer by this maximum, so an entry linked in without updating it could
    // overrun that buffer.
    int length = static_cast<int>(std::strlen(directory));
    if (length > list->longest_length)
        list->longest_length = length;

    // An empty list has no last entry to walk to, so appending to it is the same as adding at the
    // front.
    if (at_front || list->head == nullptr) {
        entry->next = list->head;
        list->head = entry;
        return;
    }
    prefix_entry* last = list->head;
    while (last->next != nullptr)
        last = last->next;
    last->next = entry;
}

void append_prefix(tool_prefix_list* list, const char* directory) { add_prefix_entry(list, directory, false); }

void prepend_prefix(tool_prefix_list* list, const char* directory) { add_prefix_entry(list, directory, true); }

void split_path_prefixes(const char* text, tool_prefix_list* list)
{
    constexpr char separator = ':';
    // An element needs two bytes more than its length, for "/" and the terminator. The third is
    // for an empty text, where "./" and its terminator take three.
    auto* directory = static_cast<char*>(malloc_or_exit(std::strlen(text) + 3));
    if (find_debug)
        std::fprintf(stderr, "Convert string '%s' into prefixes, separator = '%c'\n", text, separator);

    // "/a::b/" gives "/a/", "./" and "b/". The loop ends only after an element without a separator
    // behind it, so a trailing ":" adds a last "./".
    for (const char* element = text;;) {
        const char* end = std::strchr(element, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - element) : std::strlen(element);
        if (length == 0) {
            std::strcpy(directory, "./");
        } else {
            std::memcpy(directory, element, length);
            directory[length] = '\0';
            if (directory[length - 1] != '/')
                std::strcpy(directory + length, "/");
        }
        if (find_debug)
            std::fprintf(stderr, "  - add prefix: %s\n", directory);
        append_prefix(list, directory);
        if (end == nullptr)
            break;
        element = end + 1;
    }
    std::free(directory);
}

// A variable that is set but empty still adds "./", as the split sees one empty element.
void env_path_prefixes(const char* variable, tool_prefix_list* list)
{
    const char* value = std::getenv(variable);
    if (value != nullptr)
        split_path_prefixes(value, list);
}
