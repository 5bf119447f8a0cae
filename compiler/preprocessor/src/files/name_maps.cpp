// Header name maps.

#include "files/name_maps.h"
#include "files/file_tables.h"
#include "files/files.h"

#include "support/alloc_or_exit.h"
#include "support/filenames.h"
#include "support/obstack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char NAME_MAP_FILE[] = "header.tov";
constexpr std::size_t MAP_INITIAL_SLOTS = 9;
constexpr std::size_t MAP_GROWTH = 8;
constexpr std::size_t WORD_INITIAL_ROOM = 20;

bool is_map_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
}

// A word up to white space or the end of the file; the character ending it
// is left in the stream.
char* read_word(std::FILE* stream)
{
    std::size_t room = WORD_INITIAL_ROOM;
    std::size_t used = 0;
    auto* word = static_cast<char*>(malloc_or_exit(room));
    int c;
    while ((c = std::getc(stream)) != EOF && !is_map_space(c)) {
        if (used + 1 >= room) {
            room *= 2;
            word = static_cast<char*>(realloc_or_exit(word, room));
        }
        word[used++] = static_cast<char>(c);
    }
    if (c != EOF)
        std::ungetc(c, stream);
    word[used] = '\0';
    return word;
}

void skip_rest_of_line(std::FILE* stream)
{
    int c;
    while ((c = std::getc(stream)) != EOF && c != '\n') {
    }
}

struct name_map_builder {
    char** slots = nullptr;
    std::size_t used = 0;
    std::size_t room = 0;

    void append_pair(char* header, char* file)
    {
        if (used + 3 > room) {
            room = room ? room + MAP_GROWTH : MAP_INITIAL_SLOTS;
            slots = static_cast<char**>(realloc_or_exit(slots, room * sizeof(char*)));
        }
        slots[used++] = header;
        slots[used++] = file;
    }

    char** finish()
    {
        if (!slots)
            slots = static_cast<char**>(malloc_or_exit(MAP_INITIAL_SLOTS * sizeof(char*)));
        slots[used] = nullptr;
        return slots;
    }
};

void read_map_lines(std::FILE* stream, const char* directory_name, name_map_builder& map)
{
    for (;;) {
        int c;
        while ((c = std::getc(stream)) != EOF && is_map_space(c)) {
        }
        if (c == EOF)
            return;
        std::ungetc(c, stream);
        char* header = read_word(stream);
        while ((c = std::getc(stream)) == ' ' || c == '\t') {
        }
        if (c != EOF)
            std::ungetc(c, stream);
        char* file = read_word(stream);
        if (file[0] != '/') {
            char* relative = join_path(directory_name, file);
            std::free(file);
            file = relative;
        }
        map.append_pair(header, file);
        skip_rest_of_line(stream);
    }
}

const char* mapped_name(const search_dir* directory, const char* name)
{
    for (char** pair = directory->name_map; pair[0]; pair += 2)
        if (filename_compare(pair[0], name) == 0)
            return pair[1];
    return nullptr;
}

}  // namespace

void read_name_map(search_dir* directory)
{
    name_map_builder map;
    char* path = join_path(directory->name, NAME_MAP_FILE);
    if (std::FILE* stream = std::fopen(path, "r")) {
        read_map_lines(stream, directory->name, map);
        std::fclose(stream);
    }
    std::free(path);
    directory->name_map = map.finish();
}

void free_name_map(search_dir* directory)
{
    if (!directory->name_map)
        return;
    for (char** word = directory->name_map; word[0]; word += 2) {
        std::free(word[0]);
        std::free(word[1]);
    }
    std::free(directory->name_map);
    directory->name_map = nullptr;
}

char* map_header_name(cpp_engine* engine, search_dir* directory, const char* name)
{
    for (;;) {
        if (!directory->name_map)
            read_name_map(directory);
        if (const char* file = mapped_name(directory, name))
            return strdup_or_exit(file);
        const char* slash = std::strchr(name, '/');
        if (name[0] == '/' || !slash)
            return nullptr;

        // The first component moves into the directory: "sys/x.h" in "A" is "x.h" in "A/sys/".
        std::string sub_name = directory->name;
        if (!sub_name.empty() && sub_name.back() != '/')
            sub_name += '/';
        sub_name.append(name, static_cast<std::size_t>(slash - name) + 1);
        auto* kept = static_cast<char*>(table_storage(engine, sub_name.size() + 1));
        std::memcpy(kept, sub_name.c_str(), sub_name.size() + 1);
        search_dir* sub_directory = get_search_dir(engine, kept, directory->system_level);
        if (sub_directory->name != kept)
            obstack_release(engine->internals->file_entry_pool, kept);
        directory = sub_directory;
        name = slash + 1;
    }
}
