// Texts printed on request: the usage text, the version text and the
// configuration banner.
#pragma once

#include <cstdio>

void print_usage_text(bool verbose);
void print_version_text();
void print_configuration_banner(std::FILE* stream);
