// The kinds of diagnostic the engine reports.
#pragma once

enum diagnostic_kind : int {
    DIAG_UNSPECIFIED = 0,
    DIAG_IGNORED = 1,
    DIAG_FATAL = 2,
    DIAG_ICE = 3,
    DIAG_ERROR = 4,
    DIAG_SORRY = 5,
    DIAG_WARNING = 6,
    DIAG_ANACHRONISM = 7,
    DIAG_NOTE = 8,
    DIAG_DEBUG = 9,
    DIAG_PATH = 10,
    DIAG_PEDWARN = 11,
    DIAG_PERMERROR = 12,
    DIAG_WERROR = 13,
    DIAG_ICE_NOBT = 14,
    DIAG_LAST_KIND = 15,
    // Only inside the classification history: marks a pop.
    DIAG_POP = 16
};

// The untranslated prefix text of a kind ("error: "); kind must be below DIAG_LAST_KIND.
const char* diagnostic_kind_text(diagnostic_kind kind);
// The colour name of a kind ("error", "warning", ...) or null.
const char* diagnostic_kind_color_name(diagnostic_kind kind);
