// File names as the URI references of SARIF artifact locations.
#pragma once

#include <string>

// A relative file name as a relative reference: each byte that a URI path
// cannot hold as it is (and ':', which would start a scheme) percent-encoded.
std::string relative_file_uri(const char* file);
// An absolute file name as a "file" URI, percent-encoded the same way but
// keeping ':'.
std::string absolute_file_uri(const char* file);
