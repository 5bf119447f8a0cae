// Drives the diagnostic engine from a script of diagnostics over real source
// files, so whole-program tests can compare the engine's output with golden
// texts.
//
// One command a line; '#' starts a comment line.
//   program NAME                  the program name printed without a file
//   set SETTING VALUE             show-column, werror, max-errors, fatal-errors,
//                                 pedantic-errors, permerror-warnings, permissive,
//                                 suppress-warnings, suppress-notes, system-headers,
//                                 abort-on-error, option-names (shows options as
//                                 -WoptN with an address), color, urls
//                                 (never|always|auto),
//                                 column-unit (display|byte), column-origin, options
//   enter FILE [system]           enter a source file (the file is read)
//   lines FIRST LAST              start those lines of the current file
//   leave                         return to the including file
//   classify OPTION KIND [LOC]    KIND: error, warning or ignored
//   push LOC | pop LOC            save or restore the classification state
//   KIND LOC [option N] : MESSAGE [| ARGUMENT]...
//       KIND: error, warning, pedwarn, permerror, note, sorry, fatal, ice,
//       ice-nobt. Indented lines that follow add to it:
//         range RANGE [caret|range|lines]
//         insert-before LOC "TEXT" | insert-after LOC "TEXT"
//         replace RANGE "TEXT" | remove RANGE
//         note LOC : MESSAGE [| ARGUMENT]...
// LOC is FILE:LINE[:COLUMN], "-" for no location or "builtin"; RANGE is
// FILE:LINE:COLUMN-COLUMN or FILE:LINE:COLUMN-LINE:COLUMN. Messages take at
// most four string arguments.
#pragma once

// Runs the script; returns the process exit status (2 for a bad script).
int run_diagnostic_script(const char* script_path);
