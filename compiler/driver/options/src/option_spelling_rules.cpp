/*
 * Supplies the rows that map alternative option prefixes to their short forms, together with a row
 * count computed from the array, so a new row needs no second edit.
 */
#include "option_spelling_rules.h"

// Prefixes overlap, so row order matters: "--warn-no-unused" starts with "--warn-", "--warn-no-"
// and "--", and the earliest row is tried first.
const spelling_rule option_spelling_rules[] = {
    {"-Wno-", nullptr, "-W", false, true},
    {"-fno-", nullptr, "-f", false, true},
    {"-gno-", nullptr, "-g", false, true},
    {"-mno-", nullptr, "-m", false, true},
    {"--debug=", nullptr, "-g", false, false},
    {"--machine-", nullptr, "-m", true, false},
    {"--machine-no-", nullptr, "-m", false, true},
    {"--machine=", nullptr, "-m", false, false},
    {"--machine=no-", nullptr, "-m", false, true},
    {"--machine", "", "-m", false, false},
    {"--machine", "no-", "-m", false, true},
    {"--optimize=", nullptr, "-O", false, false},
    {"--std=", nullptr, "-std=", false, false},
    {"--std", "", "-std=", false, false},
    {"--warn-", nullptr, "-W", true, false},
    {"--warn-no-", nullptr, "-W", false, true},
    {"--", nullptr, "-f", true, false},
    {"--no-", nullptr, "-f", false, true},
};

const std::size_t option_spelling_rule_count = sizeof option_spelling_rules / sizeof option_spelling_rules[0];
