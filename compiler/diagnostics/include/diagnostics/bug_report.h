// Where users report faults of the system: printed after an internal error
// and by the driver's --help.
#pragma once

inline constexpr char bug_report_address[] = "<https://bugs.tarvel.org/>";
