// The script reader and the engine calls it makes.

#include "diagnostic_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"

namespace {

// Thrown by the parsing helpers and the commands alike. script_runner::run catches it, prints it
// with the script's path and line, and returns 2.
struct script_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int number_of(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a decimal number: "12x" leaves end at the x and is refused. Empty
    // text needs its own test, because strtol then leaves end at the terminating NUL, just as
    // after a good number.
    if (text.empty() || *end != '\0')
        throw script_error("not a number: " + text);
    return int(value);
}

// A double-quoted text with \n, \t, \\ and \" escapes.
std::string quoted_text(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"')
        throw script_error("expected \"TEXT\"");
    std::string result;
    // Runs from 1 to the last character but one, which leaves out both quotes.
    for (size_t i = 1; i + 1 < t.size(); i++) {
        // A backslash directly before the closing quote has nothing to escape and is kept as it
        // is: "a\" gives a and a backslash.
        if (t[i] != '\\' || i + 2 >= t.size()) {
            result += t[i];
            continue;
        }
        const char c = t[++i];
        result += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return result;
}

// Owns the line map set that the engine sees through global_line_maps, and remembers where each
// started line begins. The order is enter, then start_lines, then at: a location can only be made
// on a line that was started. Because the global points at this object's set, one instance at a
// time can be in use.
class source_maps {
public:
    source_maps()
    {
        line_map_set_init(&set, BUILTINS_LOCATION);
        set.allocation_size_hook = linemap_exact_allocation_size;
        global_line_maps = &set;
    }
    ~source_maps()
    {
        // The global is cleared first, so it does not point at a set that is being released.
        global_line_maps = nullptr;
        linemap_release(&set);
        linemap_free_storage(&set);
    }

    void enter(const std::string& file, bool system)
    {
        std::ifstream in(file);
        if (!in)
            throw script_error("cannot read " + file);
        std::vector<std::string>& lines = contents[file];
        lines.clear();
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // The map keeps the pointer from c_str(), so the string must stay where it is. Adding to
        // the end of a deque does not move its elements; a vector could move them, and short
        // strings keep their characters inside the object.
        names.push_back(file);
        linemap_add_ordinary_map(&set, LC_ENTER, system ? 1 : 0, names.back().c_str(), 1);
        current.push_back(file);
    }

    // Returns to the including file. The lines started in the file being left stay in line_starts,
    // so later commands can still place diagnostics there.
    void leave()
    {
        if (current.empty())
            throw script_error("leave without enter");
        current.pop_back();
        linemap_add_ordinary_map(&set, LC_LEAVE, 0, nullptr, 0);
    }

    void start_lines(int first, int last)
    {
        if (current.empty())
            throw script_error("lines without enter");
        const std::string& file = current.back();
        const std::vector<std::string>& lines = contents[file];
        for (int line = first; line <= last; line++) {
            // A line past the end of the file counts as empty, so a script may start more lines
            // than the file has.
            const unsigned width = line <= int(lines.size()) ? unsigned(lines[line - 1].size()) : 0;
            const location_t start = linemap_begin_line(&set, uint32_t(line), width + 2);
            // The key is the file name and line, so starting a line a second time makes later
            // locations use the newer start.
            line_starts[{file, line}] = start;
            // The result is dropped; the call is made for its effect on the set. A line of 5 bytes
            // is begun with a width of 7 and then asked for column 6, one past its text.
            linemap_column_location(&set, width + 1);
        }
    }

    location_t at(const std::string& file, int line, int column)
    {
        auto found = line_starts.find({file, line});
        if (found == line_starts.end())
            throw script_error("no started line " + file + ":" + std::to_string(line));
        // The map is looked up from the line's own start, not taken as the latest one, so a line
        // of an outer file can be used after other files were entered. A place without a column
        // comes here with column 0.
        const ordinary_line_map* map = linemap_find_ordinary_map(&set, found->second);
        return linemap_line_column_location(&set, map, uint32_t(line), unsigned(column));
    }

    // Public because script_runner hands its address to the engine's location calls.
    line_map_set set;

private:
    std::map<std::string, std::vector<std::string>> contents;
    std::vector<std::string> current;
    std::deque<std::string> names;  // the maps point at these
    std::map<std::pair<std::string, int>, location_t> line_starts;
};

struct place {
    std::string file;
    int line = 0;
    int column = 0;
};

// FILE:LINE[:COLUMN] read from the end, so file names may hold colons.
place place_of(const std::string& text)
{
    place p;
    std::vector<std::string> parts;
    size_t end = text.size();
    // At most two numbers are taken from the end, each put in front of the one before.
    // "a:b.c:12:7" yields 7, then 12, and leaves the file a:b.c. "t.c:12" finds no second colon,
    // so 12 is the line and the column stays 0. A file name that itself ends in a colon and digits
    // needs the column written out, or its digits are taken for the line.
    for (int i = 0; i < 2; i++) {
        const size_t colon = text.rfind(':', end - 1);
        if (colon == std::string::npos || colon == 0)
            break;
        const std::string part = text.substr(colon + 1, end - colon - 1);
        // A part that is not all digits belongs to the file name and ends the search.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            break;
        parts.insert(parts.begin(), part);
        end = colon;
    }
    if (parts.empty())
        throw script_error("bad location " + text);
    p.file = text.substr(0, end);
    p.line = number_of(parts[0]);
    if (parts.size() > 1)
        p.column = number_of(parts[1]);
    return p;
}

// Option names and documentation addresses for scripts that show them.
char* script_option_name(diagnostic_engine*, int option, diagnostic_kind, diagnostic_kind)
{
    // Option 0 means that no option was given and has no name; option 3 is shown as -Wopt3.
    return option > 0 ? diagnostic_format_string("-Wopt%d", option) : nullptr;
}

char* script_option_url(diagnostic_engine*, int option)
{
    return diagnostic_format_string("https://docs.tarvel.org/warnings#opt%d", option);
}

// Runs one script against the global engine. run gathers a command line with its indented details
// and hands them to command, which changes the engine or the line maps itself, or passes the lines
// to report as a diagnostic. The maps, the option count and the current line number carry over
// from one command to the next.
class script_runner {
public:
    int run(const char* path)
    {
        std::ifstream in(path);
        if (!in) {
            std::fprintf(stderr, "diagnostics-script: cannot read %s\n", path);
            return 2;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        diagnostic_engine_init(global_diagnostic_engine, option_count);
        try {
            for (size_t i = 0; i < lines.size(); i++) {
                // Set once for each command, counting from 1. Detail lines advance i but not this
                // number, so a mistake in a detail is reported at the line of its command.
                line_number = int(i + 1);
                const std::string& line = lines[i];
                if (trimmed(line).empty() || trimmed(line)[0] == '#')
                    continue;
                // The loop below takes the indented lines that follow a command, so one that gets
                // here has no command directly above it, for example after an empty line.
                if (line[0] == ' ' || line[0] == '\t')
                    throw script_error("indented line without diagnostic");
                std::vector<std::string> details;
                // An empty line, or one that starts in the first column, ends the details.
                while (i + 1 < lines.size() && !lines[i + 1].empty() &&
                       (lines[i + 1][0] == ' ' || lines[i + 1][0] == '\t'))
                    details.push_back(trimmed(lines[++i]));
                command(line, details);
            }
        } catch (const script_error& error) {
            std::fprintf(stderr, "diagnostics-script: %s:%d: %s\n", path, line_number, error.what());
            return 2;
        }
        diagnostic_engine_finish(global_diagnostic_engine);
        // Warnings turned into errors are counted under DIAG_WERROR, so they are tested apart from
        // any_errors_reported. Either one makes the status 1; 2 is kept for scripts that cannot be
        // read or run.
        return any_errors_reported() || global_diagnostic_engine->kind_counts[DIAG_WERROR] ? 1 : 0;
    }

private:
    location_t location_of(const std::string& text)
    {
        if (text == "-")
            return 0;
        if (text == "builtin")
            return BUILTINS_LOCATION;
        const place p = place_of(text);
        return maps.at(p.file, p.line, p.column);
    }

    location_pair range_of(const std::string& text)
    {
        const size_t dash = text.rfind('-');
        if (dash == std::string::npos)
            throw script_error("bad range " + text);
        const place from = place_of(text.substr(0, dash));
        const std::string rest = text.substr(dash + 1);
        place to = from;
        if (rest.find(':') == std::string::npos) {
            to.column = number_of(rest);
        } else {
            const size_t colon = rest.find(':');
            to.line = number_of(rest.substr(0, colon));
            to.column = number_of(rest.substr(colon + 1));
        }
        return {maps.at(from.file, from.line, from.column), maps.at(to.file, to.line, to.column)};
    }

    // The primary location: a place, or a range whose caret is its start.
    location_t primary_of(const std::string& text)
    {
        if (text == "-" || text == "builtin" || text.find('-') == std::string::npos)
            return location_of(text);
        const location_pair range = range_of(text);
        // The caret and both ends of the range are packed into one location, which report can use
        // like a plain one.
        return linemap_combine_adhoc_location(&maps.set, range.start, range, nullptr, 0);
    }

    void setting(const std::string& name, const std::string& value)
    {
        diagnostic_engine* engine = global_diagnostic_engine;
        // Called only for color and urls, so the values of other settings are not checked against
        // these three words.
        auto policy = [&] {
            if (value == "never")
                return 0;
            if (value == "always")
                return 1;
            if (value == "auto")
                return 2;
            throw script_error("bad policy " + value);
        };
        if (name == "show-column")
            engine->show_column = number_of(value);
        else if (name == "werror")
            engine->warnings_are_errors = number_of(value);
        else if (name == "max-errors")
            engine->error_limit = number_of(value);
        else if (name == "fatal-errors")
            engine->errors_are_fatal = number_of(value);
        else if (name == "pedantic-errors")
            engine->pedwarns_are_errors = number_of(value);
        else if (name == "permerror-warnings")
            engine->permerrors_are_warnings = number_of(value);
        else if (name == "permissive")
            engine->permissive_option = number_of(value);
        else if (name == "suppress-warnings")
            engine->suppress_warnings = number_of(value);
        else if (name == "suppress-notes")
            engine->suppress_notes = number_of(value);
        else if (name == "system-headers")
            engine->warn_in_system_headers = number_of(value);
        else if (name == "abort-on-error")
            engine->abort_on_error = number_of(value);
        else if (name == "option-names") {
            // The hooks are installed whatever the value is; the value only sets show_option_name.
            engine->show_option_name = number_of(value);
            engine->option_name_hook = script_option_name;
            engine->option_url_hook = script_option_url;
        } else if (name == "color")
            diagnostic_setup_color(engine, policy());
        else if (name == "urls")
            diagnostic_setup_urls(engine, policy());
        else if (name == "column-unit")
            engine->column_unit = value == "byte" ? COLUMN_UNIT_BYTE : COLUMN_UNIT_DISPLAY;
        else if (name == "column-origin")
            engine->column_origin = number_of(value);
        else if (name == "options") {
            // The count is an argument of the engine's init, so a new one means finishing the
            // engine and initializing it again.
            option_count = number_of(value);
            diagnostic_engine_finish(engine);
            diagnostic_engine_init(engine, option_count);
        } else
            throw script_error("unknown setting " + name);
    }

    static diagnostic_kind kind_named(const std::string& name)
    {
        if (name == "error")
            return DIAG_ERROR;
        if (name == "warning")
            return DIAG_WARNING;
        if (name == "ignored")
            return DIAG_IGNORED;
        throw script_error("unknown kind " + name);
    }

    void command(const std::string& line, const std::vector<std::string>& details)
    {
        // Cut at the first " : " so that words of the message are not taken for arguments. Without
        // a message the whole line is split.
        const std::vector<std::string> words = words_of(line.substr(0, line.find(" : ")));
        const std::string& verb = words[0];
        // Missing words become a script_error naming the command, instead of an access past the
        // end of the vector.
        auto argument = [&](size_t i) -> const std::string& {
            if (i >= words.size())
                throw script_error("missing argument of " + verb);
            return words[i];
        };
        if (verb == "program") {
            // program_name is a bare pointer, so the text is kept in a member that outlives this
            // command, and the pointer is taken after the assignment.
            program_storage = argument(1);
            program_name = program_storage.c_str();
        } else if (verb == "set") {
            setting(argument(1), argument(2));
        } else if (verb == "enter") {
            maps.enter(argument(1), words.size() > 2 && words[2] == "system");
        } else if (verb == "leave") {
            maps.leave();
        } else if (verb == "lines") {
            maps.start_lines(number_of(argument(1)), number_of(argument(2)));
        } else if (verb == "classify") {
            // The location is optional; without one the classification is made at location 0.
            const location_t where = words.size() > 3 ? location_of(words[3]) : 0;
            diagnostic_classify_option(global_diagnostic_engine, number_of(argument(1)), kind_named(argument(2)),
                                       where);
        } else if (verb == "push") {
            diagnostic_push_classification(global_diagnostic_engine, location_of(argument(1)));
        } else if (verb == "pop") {
            diagnostic_pop_classification(global_diagnostic_engine, location_of(argument(1)));
        } else {
            // Any other word is taken as the kind of a diagnostic, and report refuses the unknown
            // ones. It is also the only command that receives the details.
            report(line, details);
        }
    }

    struct message_parts {
        std::string format;
        std::vector<std::string> arguments;
    };

    // Splits the text after the first " : " at each " | ": "error t.c:1 : bad %s | x" gives the
    // format "bad %s" and the argument x. Later " : " sequences stay in the message.
    static message_parts message_of(const std::string& line)
    {
        const size_t colon = line.find(" : ");
        if (colon == std::string::npos)
            throw script_error("missing ' : MESSAGE'");
        message_parts parts;
        std::string rest = line.substr(colon + 3);
        size_t bar;
        while ((bar = rest.find(" | ")) != std::string::npos) {
            const std::string piece = rest.substr(0, bar);
            // The first piece is the format, the later ones are its arguments.
            if (parts.format.empty() && parts.arguments.empty())
                parts.format = piece;
            else
                parts.arguments.push_back(piece);
            rest = rest.substr(bar + 3);
        }
        if (parts.format.empty() && parts.arguments.empty())
            parts.format = rest;
        else
            parts.arguments.push_back(rest);
        if (parts.arguments.size() > 4)
            throw script_error("more than four arguments");
        // Filled up with empty strings, so report can pass four arguments whatever the format
        // uses. They are all char pointers, so a format may only hold string directives.
        parts.arguments.resize(4);
        return parts;
    }

    void add_detail(annotated_location& where, const std::string& detail)
    {
        const std::vector<std::string> words = words_of(detail);
        const std::string& verb = words[0];
        auto argument = [&](size_t i) -> const std::string& {
            if (i >= words.size())
                throw script_error("missing argument of " + verb);
            return words[i];
        };
        // Reads from the first quote to the end of the detail rather than from words, since
        // splitting at blanks would break up the quoted text.
        auto text = [&] { return quoted_text(detail.substr(detail.find('"'))); };
        if (verb == "range") {
            const location_pair range = range_of(argument(1));
            const location_t loc = linemap_combine_adhoc_location(&maps.set, range.start, range, nullptr, 0);
            // The marking used when the third word is missing or is neither "caret" nor "lines".
            range_marking marking = DISPLAY_RANGE_ONLY;
            if (words.size() > 2 && words[2] == "caret")
                marking = DISPLAY_CARET_AND_RANGE;
            if (words.size() > 2 && words[2] == "lines")
                marking = DISPLAY_LINES_ONLY;
            where.add_secondary_range(loc, marking);
        } else if (verb == "insert-before") {
            where.add_insertion_before(location_of(argument(1)), text().c_str());
        } else if (verb == "insert-after") {
            where.add_insertion_after(location_of(argument(1)), text().c_str());
        } else if (verb == "replace") {
            where.add_replacement(range_of(argument(1)), text().c_str());
        } else if (verb == "remove") {
            where.add_removal(range_of(argument(1)));
        } else if (verb != "note") {
            throw script_error("unknown detail " + verb);
        }
    }

    // Builds the location with its details, issues the diagnostic, then issues the notes. The
    // "option N" part reaches only warnings and pedwarns; the other kinds do not pass it on.
    void report(const std::string& line, const std::vector<std::string>& details)
    {
        const std::vector<std::string> words = words_of(line.substr(0, line.find(" : ")));
        if (words.size() < 2)
            throw script_error("expected KIND LOC : MESSAGE");
        const std::string& kind = words[0];
        int option = 0;
        if (words.size() >= 4 && words[2] == "option")
            option = number_of(words[3]);
        annotated_location where(&maps.set, primary_of(words[1]));
        for (const std::string& detail : details)
            add_detail(where, detail);
        // The pointers below lead into m, which therefore has to live until the diagnostic has
        // been issued.
        const message_parts m = message_of(line);
        const char* a = m.arguments[0].c_str();
        const char* b = m.arguments[1].c_str();
        const char* c = m.arguments[2].c_str();
        const char* d = m.arguments[3].c_str();
        const char* format = m.format.c_str();

        // Opened before the diagnostic and closed on return, so the notes issued below fall into
        // the same group.
        diagnostic_group_scope group;
        if (kind == "error")
            error_at(&where, format, a, b, c, d);
        else if (kind == "warning")
            warning_at(&where, option, format, a, b, c, d);
        else if (kind == "pedwarn")
            pedwarn(&where, option, format, a, b, c, d);
        else if (kind == "permerror")
            permerror(&where, format, a, b, c, d);
        else if (kind == "note")
            inform(&where, format, a, b, c, d);
        else if (kind == "sorry")
            sorry_at_location(where.location_at(0), format, a, b, c, d);
        else if (kind == "fatal")
            fatal_error(where.location_at(0), format, a, b, c, d);
        else if (kind == "ice" || kind == "ice-nobt") {
            // The internal error calls take no location, so it is handed over through the global
            // current location.
            current_input_location = where.location_at(0);
            if (kind == "ice")
                internal_error(format, a, b, c, d);
            internal_error_no_backtrace(format, a, b, c, d);
        } else
            throw script_error("unknown command " + kind);

        // add_detail accepted the note lines without acting on them. They are issued here, after
        // the main diagnostic and in script order, each with a location and message of its own.
        for (const std::string& detail : details) {
            if (detail.rfind("note ", 0) != 0)
                continue;
            const std::vector<std::string> note_words = words_of(detail.substr(0, detail.find(" : ")));
            annotated_location note_where(&maps.set, primary_of(note_words.at(1)));
            const message_parts n = message_of(detail);
            inform(&note_where, n.format.c_str(), n.arguments[0].c_str(), n.arguments[1].c_str(),
                   n.arguments[2].c_str(), n.arguments[3].c_str());
        }
    }

    source_maps maps;
    // The number of options the engine starts with, until "set options" changes it.
    int option_count = 10;
    int line_number = 0;
    std::string program_storage = "tov";
};

}  // namespace

int run_diagnostic_script(const char* script_path)
{
    // Localization and a default program name are set up before any script line runs. The runner
    // is local, so its line maps are released and global_line_maps is null again when this
    // returns.
    init_localization();
    program_name = "tov";
    script_runner runner;
    return runner.run(script_path);
}
