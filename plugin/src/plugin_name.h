#pragma once

// The name in front of every message of the plug-in.
inline constexpr const char* kPluginName = "VO Plug-in";
