// The include tables and the life of include_file records.

#include "files/file_tables.h"
#include "files/files.h"

#include "diagnostics/converted_source.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"
#include "support/obstack.h"
#include "support/ptr_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t INITIAL_TABLE_SLOTS = 127;
constexpr std::size_t ENTRIES_PER_BLOCK = 127;

// The null start_dir is what tells a directory entry from a file entry, so a file entry must have
// a start directory or the wrong union member is read.
const char* entry_name(const file_table_entry* entry)
{
    return entry->start_dir ? entry->u.file->name : entry->u.dir->name;
}

std::uint32_t hash_entry(const void* element)
{
    return string_hash(entry_name(static_cast<const file_table_entry*>(element)));
}

// The table passes a stored chain's first entry and a plain string; the rest of the chain has the
// same name, so testing the first is enough.
int entry_has_name(const void* element, const void* name)
{
    return filename_compare(entry_name(static_cast<const file_table_entry*>(element)),
                            static_cast<const char*>(name)) == 0;
}

std::uint32_t hash_path(const void* element) { return string_hash(static_cast<const char*>(element)); }

int same_path(const void* element, const void* path)
{
    return filename_compare(static_cast<const char*>(element), static_cast<const char*>(path)) == 0;
}

// Entries live in the obstacks that destroy_tables releases, so no function for deleting single
// entries is given.
ptr_table* new_name_table(ptr_table_hash_fn hash, ptr_table_equal_fn equal)
{
    return ptr_table_create_typed(INITIAL_TABLE_SLOTS, hash, equal, nullptr, calloc_or_exit, std::free);
}

ptr_table* file_table(cpp_engine* engine) { return static_cast<ptr_table*>(engine->internals->file_table); }
ptr_table* dir_table(cpp_engine* engine) { return static_cast<ptr_table*>(engine->internals->dir_table); }
ptr_table* missing_table(cpp_engine* engine) { return static_cast<ptr_table*>(engine->internals->missing_file_table); }

// The slot holds the head of a chain. After two lookups of "a.h" from different directories it
// points to the second entry, whose next is the first. The name has to equal the entry's own,
// since the table hashes entries by that.
void prepend_entry(ptr_table* table, const char* name, file_table_entry* entry)
{
    void** slot = ptr_table_slot_hashed(table, name, string_hash(name), PTR_TABLE_INSERT);
    entry->next =
        *slot == PTR_TABLE_EMPTY || *slot == PTR_TABLE_DELETED ? nullptr : static_cast<file_table_entry*>(*slot);
    *slot = entry;
}

file_table_entry* new_entry(cpp_engine* engine)
{
    auto* entry = static_cast<file_table_entry*>(table_storage(engine, sizeof(file_table_entry)));
    // Table storage is not zeroed, and get_search_dir relies on start_dir being null.
    std::memset(entry, 0, sizeof *entry);
    return entry;
}

void create_tables(cpp_engine_internals* internals)
{
    internals->file_table = new_name_table(hash_entry, entry_has_name);
    internals->dir_table = new_name_table(hash_entry, entry_has_name);
    internals->missing_file_table = new_name_table(hash_path, same_path);

    // Room for 127 entries in a block, with 64 bytes to spare; search directories are taken from
    // the same pool.
    const std::size_t block = ENTRIES_PER_BLOCK * sizeof(file_table_entry) + 64;
    internals->file_entry_pool = static_cast<obstack*>(malloc_or_exit(sizeof(obstack)));
    obstack_init_sized(internals->file_entry_pool, block, 0, malloc_or_exit, std::free);
    internals->missing_file_names = static_cast<obstack*>(malloc_or_exit(sizeof(obstack)));
    obstack_init_sized(internals->missing_file_names, 0, 0, malloc_or_exit, std::free);
}

// Frees the contents and the control structure. The pointer is taken by reference and nulled, so a
// repeated call does nothing.
void release_obstack(obstack*& stack)
{
    if (!stack)
        return;
    obstack_release_to(stack, nullptr);
    std::free(stack);
    stack = nullptr;
}

// Everything but the directory with the empty name.
void destroy_tables(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    if (internals->dir_table)
        ptr_table_destroy(dir_table(engine));
    if (internals->file_table)
        ptr_table_destroy(file_table(engine));
    if (internals->missing_file_table)
        ptr_table_destroy(missing_table(engine));
    // Cleared so that destroying twice, or before creation, finds nothing to do.
    internals->file_table = internals->dir_table = internals->missing_file_table = nullptr;
    release_obstack(internals->file_entry_pool);
    release_obstack(internals->missing_file_names);

    for (include_file *file = internals->all_files, *next; file; file = next) {
        // The link has to be read before its record is freed.
        next = file->next_file;
        free_include_file(file);
    }
    // All records are gone now, so include_file pointers kept elsewhere must not be used any more.
    internals->all_files = nullptr;
    internals->main_file = nullptr;
}

}  // namespace

void init_include_tables(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    // This directory is allocated apart from the table storage, so it survives
    // clear_include_cache, and a second call here keeps the existing one. With its empty name,
    // join_path leaves a file name as it is.
    if (!internals->no_search_dir) {
        internals->no_search_dir = static_cast<search_dir*>(calloc_or_exit(1, sizeof(search_dir)));
        internals->no_search_dir->name = "";
    }
    create_tables(internals);
}

void free_include_tables(cpp_engine* engine)
{
    destroy_tables(engine);
    if (search_dir* none = engine->internals->no_search_dir) {
        // Its name is a string literal, so only the record is freed.
        std::free(none);
        engine->internals->no_search_dir = nullptr;
    }
}

// Forgets every lookup but leaves the engine ready for new ones, as the tables are created again
// at once.
void clear_include_cache(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    destroy_tables(engine);
    create_tables(internals);
    // Their maps went with the table storage.
    internals->no_search_dir->name_map = nullptr;
    // This walks the chain after the storage is released, so the directories on it must not come
    // from table_storage.
    for (search_dir* directory = internals->quote_chain; directory; directory = directory->next)
        directory->name_map = nullptr;
}

void* table_storage(cpp_engine* engine, std::size_t size)
{
    return obstack_allocate(engine->internals->file_entry_pool, size);
}

file_table_entry* file_entries_named(cpp_engine* engine, const char* name)
{
    return static_cast<file_table_entry*>(ptr_table_find_hashed(file_table(engine), name, string_hash(name)));
}

// One name can lead to different files depending on where the search began, hence the match on the
// start. A null start finds the directory entry.
file_table_entry* entry_for_start(file_table_entry* chain, const search_dir* start)
{
    for (; chain; chain = chain->next)
        if (chain->start_dir == start)
            return chain;
    return nullptr;
}

void add_file_entry(cpp_engine* engine, search_dir* start, include_file* file, location_t location)
{
    file_table_entry* entry = new_entry(engine);
    entry->start_dir = start;
    entry->location = location;
    entry->u.file = file;
    // The key is the file's own name string, so the record must live as long as the table.
    prepend_entry(file_table(engine), file->name, entry);
}

search_dir* get_search_dir(cpp_engine* engine, const char* directory_name, unsigned system_level)
{
    auto* chain = static_cast<file_table_entry*>(
        ptr_table_find_hashed(dir_table(engine), directory_name, string_hash(directory_name)));
    // A directory keeps the level of its first request: asked for with 0 and later with 1, it
    // stays at 0.
    if (file_table_entry* known = entry_for_start(chain, nullptr))
        return known->u.dir;

    auto* directory = static_cast<search_dir*>(table_storage(engine, sizeof(search_dir)));
    std::memset(directory, 0, sizeof *directory);
    // A search that starts in this directory goes on along the quote chain; the chain itself does
    // not gain the directory.
    directory->next = engine->internals->quote_chain;
    // The name is not copied and also serves as the table key, so the caller must keep it alive
    // until the tables are destroyed.
    directory->name = directory_name;
    directory->length = static_cast<std::uint32_t>(std::strlen(directory_name));
    directory->system_level = static_cast<unsigned char>(system_level);

    file_table_entry* entry = new_entry(engine);
    entry->location = engine->line_maps ? engine->line_maps->highest_location : 0;
    entry->u.dir = directory;
    prepend_entry(dir_table(engine), directory_name, entry);
    return directory;
}

bool path_is_missing(cpp_engine* engine, const char* path)
{
    return ptr_table_find_hashed(missing_table(engine), path, string_hash(path)) != nullptr;
}

// The path is copied first because the table stores the pointer itself. If the path was already
// noted, the older copy stays in the table and the new one merely waits in the obstack for its
// release.
void note_missing_path(cpp_engine* engine, const char* path)
{
    obstack* names = engine->internals->missing_file_names;
    obstack_append_terminated(names, path, std::strlen(path));
    char* copy = static_cast<char*>(obstack_close_object(names));
    void** slot = ptr_table_slot_hashed(missing_table(engine), copy, string_hash(copy), PTR_TABLE_INSERT);
    if (*slot == PTR_TABLE_EMPTY)
        *slot = copy;
}

include_file* new_include_file(const char* name)
{
    auto* file = static_cast<include_file*>(calloc_or_exit(1, sizeof(include_file)));
    file->name = strdup_or_exit(name);
    // Sharing the pointer marks the path as not owned; set_file_path frees a path only when it
    // differs from the name.
    file->source.path = file->name;
    file->source.base_name = path_basename(file->name);
    file->source.descriptor = -1;
    return file;
}

void free_include_file(include_file* file)
{
    close_include_file(file);
    std::free(const_cast<unsigned char*>(file->source.buffer_start));
    // Must come before the name is freed: it compares the path with the name and frees a path of
    // its own.
    reset_file_path(file);
    std::free(file->pch_name);
    std::free(file->dir_name);
    std::free(file->name);
    std::free(file);
}

void set_file_path(include_file* file, char* path)
{
    // The new path must not be the owned one already stored, since that is freed before the
    // assignment.
    if (file->source.path && file->source.path != file->name)
        std::free(const_cast<char*>(file->source.path));
    file->source.path = path;
}

void reset_file_path(include_file* file) { set_file_path(file, file->name); }

bool open_include_file(include_file* file)
{
    if (!cpp_open_source_file(&file->source))
        return false;
    if (fstat(file->source.descriptor, &file->status) != 0) {
        // Saved before closing, because close may overwrite errno.
        file->source.saved_errno = errno;
        close_include_file(file);
        return false;
    }
    return true;
}

void close_include_file(include_file* file)
{
    // Descriptor 0, standard input, is forgotten but not closed. Setting -1 makes a second call
    // harmless.
    if (file->source.descriptor > 0)
        close(file->source.descriptor);
    file->source.descriptor = -1;
}

const char* file_dir_name(include_file* file)
{
    // The first answer is kept, so a path set afterwards does not change the directory name.
    if (!file->dir_name) {
        const char* path = file->source.path ? file->source.path : "";
        const char* slash = std::strrchr(path, '/');
        // For "src/a.h" the slash is at 3 and the length is 4, which gives "src/"; a path without
        // a slash gives an empty string.
        const std::size_t length = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
        file->dir_name = static_cast<char*>(memdup_or_exit(path, length, length + 1));
    }
    return file->dir_name;
}

char* join_path(const char* directory, const char* name)
{
    const std::size_t length = std::strlen(directory);
    const bool slash = length != 0 && directory[length - 1] != '/';
    const std::size_t name_length = std::strlen(name);
    // "inc" and "a.h" need 3 + 1 + 3 + 1 = 8 bytes, the last for the NUL that is copied along with
    // the name. The caller owns the result.
    auto* path = static_cast<char*>(malloc_or_exit(length + slash + name_length + 1));
    std::memcpy(path, directory, length);
    if (slash)
        path[length] = '/';
    std::memcpy(path + length + slash, name, name_length + 1);
    return path;
}
