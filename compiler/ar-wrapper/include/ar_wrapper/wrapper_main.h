// The whole run of tov-ar, tov-nm or tov-ranlib.
#pragma once

struct tool_personality;

// Finds the tool and the plug-in, runs the tool with "--plugin <path>" in
// front of the user's arguments and returns the exit status to end with.
// argv is rearranged when it holds a "-B" option.
int archive_wrapper_main(const tool_personality& personality, int argc, char** argv);
