#pragma once

namespace galdren {

// The executor's whole run: banner, load, execute, closing record.
// Returns the exit status (0 success, 1 failure).
int run_executor();

}  // namespace galdren
