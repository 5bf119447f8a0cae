#pragma once

#include <ostream>

namespace galdren {

// Ends a banner line: a line feed and a flush.
void end_banner_line(std::ostream& out);

// The copyright line, the two-line licence notice and the empty line that
// close the tools' version banners.
void write_banner_notice(std::ostream& out);

}  // namespace galdren
