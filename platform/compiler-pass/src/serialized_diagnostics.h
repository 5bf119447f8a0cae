// The code generator's diagnostics as it serializes them
// (-serialize-diagnostics), read through its C library, which is loaded
// only when there is something to read.
#pragma once

#include <string>
#include <vector>

struct serialized_location {
    bool valid = false;
    std::string file;  // as the line markers name it
    unsigned line = 0;
    unsigned column = 0;
    unsigned offset = 0;  // in the file the code generator read
};

struct serialized_range {
    serialized_location start;
    serialized_location end;  // one past the range
};

struct serialized_fixit {
    serialized_range range;
    std::string text;
};

enum class serialized_severity {
    ignored,
    note,
    warning,
    error,
    fatal
};

struct serialized_diagnostic {
    serialized_severity severity = serialized_severity::error;
    std::string message;
    std::string option;  // "-Wparentheses-equality", or empty
    serialized_location location;
    std::vector<serialized_range> ranges;
    std::vector<serialized_fixit> fixits;
    std::vector<serialized_diagnostic> children;  // its notes
};

// The diagnostics of the file in their order; false with a reason when the
// file or the library cannot be read.
bool read_serialized_diagnostics(const std::string& file, std::vector<serialized_diagnostic>& out, std::string& reason);
