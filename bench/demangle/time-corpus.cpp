// Demangles every name of a corpus file (mangled name, a tab, the text)
// ROUNDS times and prints the nanoseconds per name and the checksum of the
// texts' lengths, so that two libraries can be compared on the same work.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/demangle.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: time-corpus CORPUS ROUNDS\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line.substr(0, line.find('\t')));
    const long rounds = std::strtol(argv[2], nullptr, 10);
    if (names.empty() || rounds <= 0) {
        std::fprintf(stderr, "time-corpus: no names in %s or no rounds\n", argv[1]);
        return 1;
    }
    const unsigned options = DEMANGLE_SHOW_PARAMETERS | DEMANGLE_ANSI_QUALIFIERS | DEMANGLE_FULL_STD_NAMES;
    unsigned long checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round)
        for (const std::string& name : names) {
            char* text = demangle_symbol(name.c_str(), options);
            checksum += text ? std::string(text).size() : 0;
            std::free(text);
        }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.1f %lu\n", elapsed.count() / static_cast<double>(rounds * static_cast<long>(names.size())),
                checksum);
    return 0;
}
