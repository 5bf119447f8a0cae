// The argument vector handed to the real tool.
#pragma once

struct tool_personality;

// tool_path, "--plugin", plugin_path, then argv[1] .. argv[argc - 1] and a
// null (calloc_or_exit, argc + 4 pointers). With the ar personality a first
// user argument not starting with "-" gets one ("rcs" becomes "-rcs").
char** build_tool_arguments(const tool_personality& personality, const char* tool_path, const char* plugin_path,
                            int argc, char* const* argv);
// Frees what build_tool_arguments allocated: the vector and a dashed copy of
// the first user argument.
void free_tool_arguments(char** arguments, int argc, char* const* argv);
