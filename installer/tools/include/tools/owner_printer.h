#pragma once

namespace galdren {

// gscript-printowner: prints the numeric owner of one path.
// Returns the exit status.
int run_printowner(int argc, char** argv);

}  // namespace galdren
