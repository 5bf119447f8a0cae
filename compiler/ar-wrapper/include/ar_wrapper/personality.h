// What tells tov-ar, tov-nm and tov-ranlib apart.
#pragma once

struct tool_personality {
    const char* tool_name;         // the binary tool searched and run
    const char* exec_prefix_name;  // joined to TOV_EXEC_PREFIX as the program path
    bool dash_first_argument;      // a first argument without "-" gets one
};

inline constexpr tool_personality ar_personality{"ar", "tov-ar", true};
inline constexpr tool_personality nm_personality{"nm", "tov-nm", false};
inline constexpr tool_personality ranlib_personality{"ranlib", "tov-ranlib", false};
