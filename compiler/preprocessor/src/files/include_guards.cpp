// The advice about headers that could use an include guard.

#include "files/file_tables.h"
#include "files/files.h"

#include "support/ptr_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libintl.h>
#include <vector>

namespace {

// Walks the table of looked-up files, collects the paths of headers that were entered once without
// a guard, and prints them sorted to standard error. The collector borrows the path texts from the
// file records, so those records must still exist when the list is printed.
const char PREPROCESSOR_CATALOGUE[] = "tessivo";

struct unguarded_files {
    const include_file* main_file;
    std::vector<const char*> paths;
};

bool wants_guard(const include_file* file, const include_file* main_file)
{
    // A count of exactly 1 leaves out files that were merely looked up, such as by a presence
    // test, as well as those counted more often.
    return !file->once_only && !file->guard_macro && file->push_count == 1 && file != main_file;
}

// A file is cached under its name once per start directory: list it once.
int collect_unguarded(void** slot, void* data)
{
    auto* found = static_cast<unguarded_files*>(data);
    const auto* chain = static_cast<const file_table_entry*>(*slot);
    for (const file_table_entry* entry = chain; entry; entry = entry->next) {
        const include_file* file = entry->u.file;
        bool listed_before = false;
        for (const file_table_entry* earlier = chain; earlier != entry; earlier = earlier->next)
            listed_before |= earlier->u.file == file;
        // Files without a path are skipped because the sort and the output both need a text.
        if (!listed_before && wants_guard(file, found->main_file) && file->source.path)
            found->paths.push_back(file->source.path);
    }
    return 1;
}

}  // namespace

void report_include_guards(cpp_engine* engine)
{
    unguarded_files found{engine->internals->main_file, {}};
    ptr_table_traverse(static_cast<ptr_table*>(engine->internals->file_table), collect_unguarded, &found);
    // With nothing to advise, not even the heading is printed.
    if (found.paths.empty())
        return;
    // Compares the texts; the default order of the pointers would follow their addresses.
    std::sort(found.paths.begin(), found.paths.end(),
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    std::fputs(dgettext(PREPROCESSOR_CATALOGUE, "Multiple include guards may be useful for:\n"), stderr);
    for (const char* path : found.paths) {
        std::fputs(path, stderr);
        std::fputc('\n', stderr);
    }
}
