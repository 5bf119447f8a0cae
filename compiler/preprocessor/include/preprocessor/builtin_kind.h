// What a built-in macro node stands for: the value of a NODE_BUILTIN_MACRO
// node.
#pragma once

enum builtin_kind : int {
    BUILTIN_LINE = 0,
    BUILTIN_DATE = 1,
    BUILTIN_FILE = 2,
    BUILTIN_FILE_NAME = 3,
    BUILTIN_BASE_FILE = 4,
    BUILTIN_INCLUDE_LEVEL = 5,
    BUILTIN_TIME = 6,
    BUILTIN_STDC = 7,  // only while "__STDC__" is a built-in
    BUILTIN_PRAGMA = 8,
    BUILTIN_TIMESTAMP = 9,
    BUILTIN_COUNTER = 10,
    BUILTIN_HAS_ATTRIBUTE = 11,  // also "__has_cpp_attribute"
    BUILTIN_HAS_C_ATTRIBUTE = 12,
    BUILTIN_HAS_BUILTIN = 13,
    BUILTIN_HAS_INCLUDE = 14,
    BUILTIN_HAS_INCLUDE_NEXT = 15,
};
