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
#include <vector>

namespace {

// Reads a directory's map file when a name is first looked up there and keeps it as an array of
// text pairs ended by null. A name without a match is tried again one subdirectory deeper, with
// its first component moved into the directory, until no slash is left. Maps and subdirectory
// names live in the table storage, while a mapped path is handed out as a separate heap copy that
// the caller frees.
const char NAME_MAP_FILE[] = "header.tov";

// A NUL byte counts as space, so no word contains one and the words can later be used as C
// strings.
bool is_map_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
}

// A word up to white space or the end of the file; the character ending it
// is left in the stream.
std::string read_word(std::FILE* stream)
{
    std::string word;
    int c;
    while ((c = std::getc(stream)) != EOF && !is_map_space(c))
        word += static_cast<char>(c);
    // Putting the character back matters for a newline: if it were consumed, skip_rest_of_line
    // would swallow the following line as well.
    if (c != EOF)
        std::ungetc(c, stream);
    return word;
}

void skip_rest_of_line(std::FILE* stream)
{
    int c;
    while ((c = std::getc(stream)) != EOF && c != '\n') {
    }
}

// Header names and file names in turn.
std::vector<std::string> read_map_lines(std::FILE* stream, const std::string& directory_name)
{
    std::vector<std::string> words;
    for (;;) {
        int c;
        while ((c = std::getc(stream)) != EOF && is_map_space(c)) {
        }
        if (c == EOF)
            return words;
        std::ungetc(c, stream);
        words.push_back(read_word(stream));
        // Only blanks and tabs are passed over. A newline ends the pair, so a line with a single
        // word cannot take its file name from the next line.
        while ((c = std::getc(stream)) == ' ' || c == '\t') {
        }
        if (c != EOF)
            std::ungetc(c, stream);
        std::string file = read_word(stream);
        // A relative file name is taken from the map's directory: "b.h" in "inc" becomes
        // "inc/b.h". An absolute one is kept as it is.
        if (file.empty() || file[0] != '/') {
            std::string separator = !directory_name.empty() && directory_name.back() != '/' ? "/" : "";
            file = directory_name + separator + file;
        }
        words.push_back(std::move(file));
        skip_rest_of_line(stream);
    }
}

// The map lives in the table storage: it goes with the tables.
char** store_name_map(cpp_engine* engine, const std::vector<std::string>& words)
{
    // Each line adds two words, so the count is even and the steps of two in mapped_name land on
    // the closing null: two pairs take five slots, and the search looks at 0, 2 and 4.
    auto* map = static_cast<char**>(table_storage(engine, (words.size() + 1) * sizeof(char*)));
    for (std::size_t i = 0; i < words.size(); ++i) {
        map[i] = static_cast<char*>(table_storage(engine, words[i].size() + 1));
        std::memcpy(map[i], words[i].c_str(), words[i].size() + 1);
    }
    map[words.size()] = nullptr;
    return map;
}

const char* mapped_name(const search_dir* directory, const char* name)
{
    // The first matching line wins when a name is listed twice.
    for (char** pair = directory->name_map; pair[0]; pair += 2)
        if (filename_compare(pair[0], name) == 0)
            return pair[1];
    return nullptr;
}

}  // namespace

void read_name_map(cpp_engine* engine, search_dir* directory)
{
    std::vector<std::string> words;
    char* path = join_path(directory->name, NAME_MAP_FILE);
    if (std::FILE* stream = std::fopen(path, "r")) {
        words = read_map_lines(stream, directory->name);
        std::fclose(stream);
    }
    std::free(path);
    // Set even if there was no file to read. The empty map is still a non-null array, which keeps
    // map_header_name from opening the file again.
    directory->name_map = store_name_map(engine, words);
}

char* map_header_name(cpp_engine* engine, search_dir* directory, const char* name)
{
    for (;;) {
        if (!directory->name_map)
            read_name_map(engine, directory);
        if (const char* file = mapped_name(directory, name))
            return strdup_or_exit(file);
        const char* slash = std::strchr(name, '/');
        // "sys/net/x.h" in "A" is looked up in the maps of "A", "A/sys/" and "A/sys/net/" before
        // this gives up. An absolute name is tried in the first map alone.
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
        // A different pointer means the directory had a record already, so the new text is not
        // needed. A record that did keep this pointer needs the text for as long as the tables
        // last.
        if (sub_directory->name != kept)
            obstack_release(engine->internals->file_entry_pool, kept);
        directory = sub_directory;
        name = slash + 1;
    }
}
