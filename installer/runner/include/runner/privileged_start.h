// The start of a runner that has set-user-ID or set-group-ID rights: its
// caller must not be able to make it load code of the caller's choice, so
// it runs from a cleaned environment and takes no plug-in directory from
// its command line.
#pragma once

namespace runner {

// True when the arguments name a directory of platform plug-ins
// ("-platformpluginpath DIR", also with two dashes or "=DIR").
bool names_plugin_directory(int argc, char** argv);

// Replaces the process environment by the cleaned one the children get,
// plus QT_QPA_PLATFORM, which only chooses among the installed platforms.
void clean_own_environment();

}  // namespace runner
