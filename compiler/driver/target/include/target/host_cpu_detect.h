// Native processor detection from the kernel's processor description:
// the specs-language function "local_cpu_detect".
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

enum class host_cpu_mode {
    arch,
    cpu,
    tune
};

// The specs-language function: "arch", "cpu" or "tune" first; the description is the
// file named by TOV_CPUINFO, else /proc/cpuinfo. Returns the option (a new
// text) or null when the processor cannot be identified.
const char* host_detect_local_cpu(int argc, const char** argv);

// The same from an open description.
char* detect_local_cpu(std::FILE* description, host_cpu_mode mode);

// The position of the first ':' after the first occurrence of field in
// line, or null.
const char* find_cpuinfo_field(const char* line, const char* field);

// The words of text between blanks and newlines; empty words are dropped.
std::vector<std::string_view> split_cpuinfo_words(std::string_view text);
