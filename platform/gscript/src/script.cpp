/*
 * Reads an install script into lines of a key and its values, checks them against a table of rules
 * and then reports, phase by phase, what each line stands for, changing nothing. Loading only
 * splits the text and judges no key; execute validates every line before any work phase starts, so
 * a single bad line stops them all. The work phases rely on that check when they look up rules and
 * values. Phase boundaries go straight to standard error, while line records and errors go through
 * the host program's output_log.
 */
#include "gscript/script.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <utility>

namespace Galdren {
namespace {

enum class Phase {
    Disk,
    PreMetadata,
    Net,
    Pkgdb,
    PostMetadata
};

// Both limits are inclusive, and SIZE_MAX as the upper one means no limit.
struct KeyRule {
    std::size_t min_values;
    std::size_t max_values;
    Phase phase;
    bool secret;  // the values are hashes and never appear in a record
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. A key missing here is rejected by validate_line.
const std::map<std::string, KeyRule>& key_rules()
{
    static const std::map<std::string, KeyRule> rules = {
        {"network", {1, 1, Phase::Net, false}},
        {"netaddress", {2, 5, Phase::Net, false}},
        {"nameserver", {1, 1, Phase::Net, false}},
        {"hostname", {1, 1, Phase::PreMetadata, false}},
        {"arch", {1, 1, Phase::PreMetadata, false}},
        {"repository", {1, 1, Phase::PreMetadata, false}},
        {"signingkey", {1, 1, Phase::PreMetadata, false}},
        {"disklabel", {2, 2, Phase::Disk, false}},
        {"partition", {3, 4, Phase::Disk, false}},
        {"fs", {2, 2, Phase::Disk, false}},
        {"mount", {2, 2, Phase::Disk, false}},
        {"version", {1, 1, Phase::PreMetadata, false}},
        {"pkginstall", {1, SIZE_MAX, Phase::Pkgdb, false}},
        {"svcenable", {1, 2, Phase::Pkgdb, false}},
        {"bootloader", {1, 1, Phase::Pkgdb, false}},
        {"rootpw", {1, 1, Phase::PostMetadata, true}},
        {"language", {1, 1, Phase::PostMetadata, false}},
        {"rootshell", {1, 1, Phase::PostMetadata, false}},
        {"keymap", {1, 1, Phase::PostMetadata, false}},
        {"firmware", {1, 1, Phase::PostMetadata, false}},
        {"timezone", {1, 1, Phase::PostMetadata, false}},
        {"username", {1, 1, Phase::PostMetadata, false}},
        {"useralias", {2, SIZE_MAX, Phase::PostMetadata, false}},
        {"userpw", {2, 2, Phase::PostMetadata, true}},
        {"usergroups", {2, 2, Phase::PostMetadata, false}},
        {"usericon", {2, 2, Phase::PostMetadata, false}},
    };
    return rules;
}

// This order is the order of execution, whatever the order of lines in the script. A phase missing
// here would leave its keys validated but never reported.
constexpr std::array<std::pair<Phase, const char*>, 5> kWorkPhases = {{
    {Phase::Disk, "disk"},
    {Phase::PreMetadata, "pre-metadata"},
    {Phase::Net, "net"},
    {Phase::Pkgdb, "pkgdb"},
    {Phase::PostMetadata, "post-metadata"},
}};

// The record layout's time field: UTC "%FT%T", ".", milliseconds.
std::string record_time()
{
    const auto now = std::chrono::system_clock::now();
    // Seconds and fraction both come from this one count, so they cannot disagree: 1500 ms gives
    // second 1 and ".500".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::size_t length = std::strftime(text, sizeof text, "%FT%T", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03lld", static_cast<long long>(ms % 1000));
    return text;
}

void step_record(const char* type, const char* phase)
{
    std::cerr << record_time() << '\t' << type << '\t' << phase << '\n' << std::flush;
}

// Each single space separates, so two in a row give an empty value between them: "a  b" becomes
// "a", "", "b". The result has at least one value, even for an empty text.
std::vector<std::string> split_values(const std::string& rest)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = rest.find(' ', start);
        // Without a further space the length is huge and substr cuts it to the end of the text.
        values.push_back(rest.substr(start, space - start));
        if (space == std::string::npos)
            return values;
        start = space + 1;
    }
}

bool one_of(const std::string& value, std::initializer_list<const char*> allowed)
{
    for (const char* candidate : allowed) {
        if (value == candidate)
            return true;
    }
    return false;
}

// Checks the values that have a fixed vocabulary. Returns an empty text
// when the line is acceptable, else what is wrong with it.
std::string check_values(const ScriptLine& line)
{
    // The indexing below has no bounds check of its own; validate_line must have compared the
    // count with the key's rule first.
    const auto& v = line.values;
    if ((line.key == "network" || line.key == "firmware") && !one_of(v[0], {"true", "false"}))
        return "expected true or false, not '" + v[0] + "'";
    if (line.key == "arch" &&
        !one_of(v[0], {"aarch64", "armv7", "mips", "mips64", "mipsel", "mips64el", "pmmx", "ppc", "ppc64", "x86_64"}))
        return "unknown architecture '" + v[0] + "'";
    if (line.key == "disklabel" && !one_of(v[1], {"gpt", "apm", "mbr"}))
        return "unknown disk label '" + v[1] + "'";
    if (line.key == "netaddress" && !one_of(v[1], {"dhcp", "static"}))
        return "expected dhcp or static, not '" + v[1] + "'";
    if (line.key == "netaddress" && v[1] == "dhcp" && v.size() != 2)
        return "dhcp takes no further values";
    // The table allows 2 to 5 values for both kinds of netaddress, so the tighter limits are set
    // here: exactly 2 for dhcp, 4 or 5 for static.
    if (line.key == "netaddress" && v[1] == "static" && v.size() < 4)
        return "static needs an address and a prefix length";
    if (line.key == "svcenable" && v.size() == 2 && v[1] != "boot")
        return "expected boot, not '" + v[1] + "'";
    return {};
}

std::string validate_line(const ScriptLine& line)
{
    const auto rule = key_rules().find(line.key);
    if (rule == key_rules().end())
        return "unknown key '" + line.key + "'";
    const std::size_t count = line.values.size();
    if (count < rule->second.min_values || count > rule->second.max_values)
        return "wrong number of values for '" + line.key + "'";
    return check_values(line);
}

// For a secret key with two values the first is still shown, so "userpw ann HASH" becomes "userpw
// ann (hash withheld)". With one value, as for rootpw, nothing but the key appears.
std::string describe(const ScriptLine& line, bool secret)
{
    if (secret)
        return line.key + (line.values.size() > 1 ? " " + line.values[0] : "") + " (hash withheld)";
    std::string text = line.key;
    for (const auto& value : line.values)
        text += " " + value;
    return text;
}

}  // namespace

Script::Script(std::string path, std::vector<ScriptLine> lines) : path_(std::move(path)), lines_(std::move(lines)) {}

Script::~Script() = default;

Script* Script::load(const std::string& path, const std::bitset<7>& /*options*/)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<ScriptLine> lines;
    std::string text;
    unsigned number = 0;
    while (std::getline(in, text)) {
        // Counted before empty lines are skipped, so error records give the line's true place in
        // the file.
        ++number;
        if (text.empty())
            continue;
        // A line without a space is all key and has no values, while "arch " has one empty value.
        // The first passes the count check for no key in the table; the second passes it and fails
        // on the vocabulary.
        const std::size_t space = text.find(' ');
        ScriptLine line{number, text.substr(0, space), {}};
        if (space != std::string::npos)
            line.values = split_values(text.substr(space + 1));
        lines.push_back(std::move(line));
    }
    // The loop also ends on a read error, and a script cut short that way must not be taken for a
    // whole one.
    if (in.bad())
        return nullptr;
    return new Script(path, std::move(lines));
}

bool Script::execute() const
{
    step_record("step-start", "validate");
    bool valid = true;
    // Goes on after a bad line, so one run reports every problem.
    for (const auto& line : lines_) {
        std::string problem = validate_line(line);
        if (problem.empty())
            continue;
        output_log("error", "31", "validate", problem, path_ + " line " + std::to_string(line.number));
        valid = false;
    }
    // A file of nothing but empty lines counts as empty too, since load keeps none of them.
    if (lines_.empty()) {
        output_log("error", "31", "validate", "the script is empty", path_);
        valid = false;
    }
    // Written before the verdict is acted on, so a rejected script still closes its validate step.
    step_record("step-end", "validate");
    if (!valid)
        return false;

    for (const auto& [phase, name] : kWorkPhases) {
        step_record("step-start", name);
        for (const auto& line : lines_) {
            // at would throw for an unknown key, but validation has already turned those away.
            const KeyRule& rule = key_rules().at(line.key);
            if (rule.phase == phase)
                output_log("info", "36", name, describe(line, rule.secret), "simulated, nothing changed");
        }
        step_record("step-end", name);
    }
    return true;
}

}  // namespace Galdren
