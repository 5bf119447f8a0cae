// Turning the real tool's wait status into the wrapper's exit status.
#pragma once

// The tool's exit status when it exited; 1, with a message on standard
// error naming tool_path, when it was ended by a signal; 1 otherwise.
int exit_status_for_tool(const char* tool_path, int wait_status);
