// The specs-file reader: entries, %include, %include_noerr and %rename.
#include "driver/specs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "driver/compiler_table.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "support/alloc_or_exit.h"

const char* skip_spec_whitespace(const char* p)
{
    for (;;) {
        if (p[0] == '\n' && p[1] == '\n' && p[2] == '\n')
            return p + 1;
        if (*p == '\n' || *p == ' ' || *p == '\t') {
            ++p;
        } else if (*p == '#') {
            while (*p != '\n' && *p != '\0')
                ++p;
            if (*p == '\n')
                ++p;
        } else {
            return p;
        }
    }
}

namespace {

// The specs files being read, outermost first: one that includes itself,
// directly or through others, would be read without end.
struct file_identity {
    dev_t device;
    ino_t inode;
};
std::vector<file_identity> files_being_read;

class reading_file {
public:
    reading_file(const char* file_name, const struct stat& status)
    {
        for (const file_identity& file : files_being_read)
            if (file.device == status.st_dev && file.inode == status.st_ino)
                fatal_error(UNKNOWN_LOCATION, "specs file %qs includes itself", file_name);
        files_being_read.push_back({status.st_dev, status.st_ino});
    }
    reading_file(const reading_file&) = delete;
    reading_file& operator=(const reading_file&) = delete;
    ~reading_file() { files_being_read.pop_back(); }
};

std::string read_whole_file(const char* file_name, struct stat* status)
{
    int descriptor = open(file_name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        fatal_error(UNKNOWN_LOCATION, "cannot read spec file %qs: %m", file_name);
    if (fstat(descriptor, status) != 0) {
        int saved = errno;
        close(descriptor);
        errno = saved;
        fatal_error(UNKNOWN_LOCATION, "cannot read spec file %qs: %m", file_name);
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int saved = errno;
            close(descriptor);
            errno = saved;
            fatal_error(UNKNOWN_LOCATION, "cannot read spec file %qs: %m", file_name);
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(descriptor);
    return text;
}

// A carriage return next to a newline is dropped; any other becomes one.
std::string normalise_line_ends(const std::string& raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') {
            text += raw[i];
            continue;
        }
        bool after_newline = i > 0 && raw[i - 1] == '\n';
        bool before_newline = i + 1 < raw.size() && raw[i + 1] == '\n';
        if (!after_newline && !before_newline)
            text += '\n';
    }
    return text;
}

// Backslash-newline pairs are removed, "#" comments cut up to their line end.
char* clean_entry_text(const char* start, const char* end)
{
    std::string out;
    for (const char* p = start; p < end; ++p) {
        if (*p == '\\' && p + 1 < end && p[1] == '\n') {
            ++p;
            continue;
        }
        if (*p == '#') {
            while (p < end && *p != '\n')
                ++p;
            if (p < end)
                out += *p;
            continue;
        }
        out += *p;
    }
    return strdup_or_exit(out.c_str());
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

long offset_of(const std::string& text, const char* p) { return static_cast<long>(p - text.c_str()); }

void include_file(const std::string& text, const char* p, const char* line_end, bool noerr, bool user_set)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    // The offset counts from the character after the "<" place, plus one.
    if (*p != '<' || line_end[-1] != '>')
        fatal_error(UNKNOWN_LOCATION, "specs %%include syntax malformed after %ld characters",
                    offset_of(text, p + 1) + 1);
    std::string name(p + 1, line_end - 1);
    char* found = locate_file(&startfile_search_path, name.c_str(), ACCESS_READ, true);
    if (found == nullptr && noerr) {
        if (run_state.verbose)
            std::fprintf(stderr, "could not find specs file %s\n", name.c_str());
        return;
    }
    load_specs_file(found != nullptr ? found : name.c_str(), false, user_set);
    std::free(found);
}

// A spec name of a %rename line: it starts with a letter and ends at the
// first white-space character, which must be one of the allowed ends.
std::string read_rename_name(const std::string& text, const char*& p, const char* allowed_ends)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!is_ascii_letter(*p))
        fatal_error(UNKNOWN_LOCATION, "specs %%rename syntax malformed after %ld characters", offset_of(text, p));
    const char* start = p;
    while (*p != '\0' && std::strchr(" \t\n\v\f\r", *p) == nullptr)
        ++p;
    if (*p == '\0' || std::strchr(allowed_ends, *p) == nullptr)
        fatal_error(UNKNOWN_LOCATION, "specs %%rename syntax malformed after %ld characters", offset_of(text, p));
    return std::string(start, p);
}

void rename_spec(const std::string& text, const char* p, const char* file_name, bool user_set)
{
    std::string old_name = read_rename_name(text, p, " \t");
    std::string new_name = read_rename_name(text, p, "\n");

    named_spec* spec = find_named_spec(old_name.c_str(), old_name.size());
    if (spec == nullptr)
        fatal_error(UNKNOWN_LOCATION, "specs %s spec was not found to be renamed", old_name.c_str());
    if (old_name == new_name)
        return;
    if (find_named_spec(new_name.c_str(), new_name.size()) != nullptr)
        fatal_error(UNKNOWN_LOCATION, "%s: attempt to rename spec %qs to already defined spec %qs", file_name,
                    old_name.c_str(), new_name.c_str());
    if (run_state.verbose)
        std::fprintf(stderr, "rename spec %s to %s\n", old_name.c_str(), new_name.c_str());
    define_spec(new_name.c_str(), *spec->text_variable != nullptr ? *spec->text_variable : "", user_set);
    if (spec->owned)
        std::free(const_cast<char*>(*spec->text_variable));
    *spec->text_variable = "";
    spec->owned = false;
}

void run_command_line(const std::string& text, const char* p, const char* line_end, const char* file_name,
                      bool user_set)
{
    auto command_is = [&](const char* name) {
        std::size_t length = std::strlen(name);
        return std::strncmp(p, name, length) == 0 && (p[length] == ' ' || p[length] == '\t');
    };
    if (command_is("%include"))
        return include_file(text, p + 8, line_end, false, user_set);
    if (command_is("%include_noerr"))
        return include_file(text, p + 14, line_end, true, user_set);
    if (command_is("%rename"))
        return rename_spec(text, p + 7, file_name, user_set);
    fatal_error(UNKNOWN_LOCATION, "specs unknown %% command after %ld characters", offset_of(text, p));
}

}  // namespace

void load_specs_file(const char* file_name, bool main_file, bool user_set)
{
    if (run_state.verbose)
        std::fprintf(stderr, "Reading specs from %s\n", file_name);
    struct stat status;
    std::string text = normalise_line_ends(read_whole_file(file_name, &status));
    reading_file reading(file_name, status);
    // Names and texts of entries live for the whole run.
    const char* p = text.c_str();
    for (;;) {
        p = skip_spec_whitespace(p);
        if (*p == '\0')
            break;
        if (*p == '%' && !main_file) {
            const char* line_end = std::strchr(p, '\n');
            if (line_end == nullptr)
                line_end = p + std::strlen(p);
            run_command_line(text, p, line_end, file_name, user_set);
            p = *line_end == '\n' ? line_end + 1 : line_end;
            continue;
        }

        const char* name_start = p;
        while (*p != ':') {
            if (*p == '\n' || *p == '\0')
                fatal_error(UNKNOWN_LOCATION, "specs file malformed after %ld characters", offset_of(text, p));
            ++p;
        }
        const char* name_end = p;
        while (name_end > name_start && (name_end[-1] == ' ' || name_end[-1] == '\t'))
            --name_end;
        std::string name(name_start, name_end);
        p = skip_spec_whitespace(p + 1);
        if (p[0] == '\0' || p[1] == '\0')
            fatal_error(UNKNOWN_LOCATION, "specs file malformed after %ld characters", offset_of(text, p));
        const char* body_start = p;
        while (*p != '\0' && !(p[0] == '\n' && (p[1] == '\n' || p[1] == '\0')))
            ++p;
        char* body = clean_entry_text(body_start, p);

        if (!name.empty() && name[0] == '*') {
            if (name == "*link_command") {
                set_link_command_spec(body);
            } else {
                define_spec(name.c_str() + 1, body, user_set);
                std::free(body);
            }
            continue;
        }
        add_compiler_row(strdup_or_exit(name.c_str()), body);
        if (name.empty())
            set_link_command_spec(strdup_or_exit(body));
    }
    if (link_command_spec == nullptr)
        fatal_error(UNKNOWN_LOCATION, "spec file has no spec for linking");
}

void forget_specs_files_being_read() { files_being_read.clear(); }
