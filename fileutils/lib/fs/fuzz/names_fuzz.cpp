// Mode operands, file-name splitting and joining, and lexical canonical
// names on arbitrary text: no crash, and the results keep their rules.
#include "fileutils/canonical_path.h"
#include "fileutils/file_names.h"
#include "fileutils/mode_edit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, strlen(text.c_str()));
    if (mode_edit* edits = mode_parse(text.c_str())) {
        mode_t named = 0;
        for (mode_t old : {0u, 0644u, 02755u, 07777u}) {
            mode_t result = mode_apply(old, old == 02755u, 022, edits, &named);
            if (result & ~07777u)
                abort();
        }
        free(edits);
    }
    char letters[12];
    mode_letters(static_cast<mode_t>(size * 2654435761u), letters);
    if (letters[10] != ' ' || letters[11] != '\0')
        abort();

    const char* name = text.c_str();
    const char* base = last_name_component(name);
    if (base < name || base > name + text.size())
        abort();
    if (parent_dir_length(name) > text.size())
        abort();
    char* parent = parent_dir_copy(name);
    char* file = nullptr;
    char* joined = path_join(parent, base, &file);
    if (!joined || strcmp(file, base) != 0)
        abort();
    free(joined);
    free(parent);
    // Only names that need no file system: treat links as plain names and
    // accept missing components.
    if (char* canonical = canonical_path_impl(name, CANON_MISSING | CANON_NOLINKS)) {
        if (canonical[0] != '/' || strstr(canonical, "//") || strstr(canonical, "/./"))
            abort();
        free(canonical);
    }
    return 0;
}
