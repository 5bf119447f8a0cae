// Stand-in for the installer project's script library. It offers exactly
// the calls the executor makes: load a script, execute it, release it.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <vector>

// Provided by the program that loads the library (the executor exports
// them); the library writes its records through them.
void output_log(const std::string& level, const std::string& colour, const std::string& where,
                const std::string& message, const std::string& detail);
extern bool pretty;

namespace Galdren {

struct ScriptLine {
    unsigned number;  // 1-based line number in the file
    std::string key;
    std::vector<std::string> values;  // the rest of the line, split at single spaces
};

class Script {
public:
    // Reads the script at `path`. Returns a new script the caller owns, or
    // null when the file cannot be read. `options` are the executor's load
    // options; this stand-in does no real work, so none of them changes
    // what it does.
    static Script* load(const std::string& path, const std::bitset<7>& options);

    // Runs the phases "validate", "disk", "pre-metadata", "net", "pkgdb" and
    // "post-metadata" in this order, each between a "step-start" and a
    // "step-end" record. Returns false when validation rejects the script.
    bool execute() const;

    ~Script();

    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

private:
    Script(std::string path, std::vector<ScriptLine> lines);

    std::string path_;
    std::vector<ScriptLine> lines_;
};

}  // namespace Galdren
