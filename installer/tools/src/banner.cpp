/*
 * Writes the shared end of a version banner, flushing after each line; the second end_banner_line
 * in a row at the close makes the empty line.
 */
#include "tools/banner.h"

namespace galdren {

void end_banner_line(std::ostream& out) { out << '\n' << std::flush; }

void write_banner_notice(std::ostream& out)
{
    out << "Copyright (c) 2026 The Tarvel Linux developers.";
    end_banner_line(out);
    out << "This is free software: you may redistribute and change it under the terms";
    end_banner_line(out);
    out << "of its licence. There is NO WARRANTY, to the extent permitted by law.";
    end_banner_line(out);
    end_banner_line(out);
}

}  // namespace galdren
