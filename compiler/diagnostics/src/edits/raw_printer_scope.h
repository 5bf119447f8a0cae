// Turns off a printer's prefix and line wrapping for a scope, so text goes
// out byte for byte; both come back at its end.
#pragma once

#include "diagnostics/pretty_printer.h"

class raw_printer_scope {
public:
    explicit raw_printer_scope(pp_context* printer)
        : printer_(printer), prefix_(pp_release_prefix(printer)), line_cutoff_(printer->wrapping.line_cutoff)
    {
        printer->wrapping.line_cutoff = 0;
    }
    ~raw_printer_scope()
    {
        printer_->wrapping.line_cutoff = line_cutoff_;
        pp_replace_prefix(printer_, prefix_);
    }
    raw_printer_scope(const raw_printer_scope&) = delete;
    raw_printer_scope& operator=(const raw_printer_scope&) = delete;

private:
    pp_context* printer_;
    char* prefix_;
    int line_cutoff_;
};
