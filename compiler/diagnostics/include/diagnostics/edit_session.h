// An edit session applies the fix-it hints of diagnostics to in-memory copies
// of the source lines and prints the edited files or a unified diff of them.
#pragma once

#include "diagnostics/splay_map.h"

class annotated_location;
class edited_source_file;
class fixit;
class pp_context;
struct diagnostic_engine;

class edit_session {
public:
    edit_session();
    ~edit_session();
    edit_session(const edit_session&) = delete;
    edit_session& operator=(const edit_session&) = delete;

    bool valid() const { return valid_; }
    // Applies all fix-its of one diagnostic; a refused one invalidates the session.
    void record_fixits(annotated_location* location);
    bool apply_fixit(const fixit* hint);
    // The edited text of a file (malloc'd), or null.
    char* edited_text(const char* file_name);
    int column_after_edits(const char* file_name, int line, int column);
    // The unified diff of every edited file (malloc'd), or null.
    char* diff_text(bool show_file_names);
    void write_diff(pp_context* printer, bool show_file_names);
    // The name is kept, not copied: it must outlive the session.
    edited_source_file* get_file(const char* file_name);
    edited_source_file* get_or_insert_file(const char* file_name);

private:
    bool valid_ = true;
    splay_map<const char*, edited_source_file> files_;
};

// Gives the engine an edit session for the fix-its of the diagnostics it
// reports (when it has none yet); the engine's finish destroys it.
edit_session* diagnostic_start_edit_session(diagnostic_engine* engine);
// Prints the unified diff of the engine's edit session, with file names,
// through its printer; nothing without a session.
void diagnostic_print_edit_diff(diagnostic_engine* engine);
