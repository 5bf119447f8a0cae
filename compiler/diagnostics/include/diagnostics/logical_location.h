// A place in the program's logical structure (a function, a type, ...), as
// named by a client or by an event of an execution path.
#pragma once

enum logical_location_kind : int {
    LOGICAL_LOCATION_UNKNOWN = 0,
    LOGICAL_LOCATION_FUNCTION = 1,
    LOGICAL_LOCATION_MEMBER = 2,
    LOGICAL_LOCATION_MODULE = 3,
    LOGICAL_LOCATION_NAMESPACE = 4,
    LOGICAL_LOCATION_TYPE = 5,
    LOGICAL_LOCATION_RETURN_TYPE = 6,
    LOGICAL_LOCATION_PARAMETER = 7,
    LOGICAL_LOCATION_VARIABLE = 8
};

// Any of the names may be null. The logical_location() of a diagnostic_event
// points to one of these (or is null).
struct logical_location {
    const char* short_name;
    const char* fully_qualified_name;
    const char* decorated_name;
    int kind;
};
