// Diagnostic metadata: rules and their ready-made form.

#include "diagnostics/diagnostic_metadata.h"

#include "support/alloc_or_exit.h"

metadata_rule::~metadata_rule() = default;

// Returns a new copy for the caller to free, or null without a description.
char* basic_metadata_rule::make_description() const { return description ? strdup_or_exit(description) : nullptr; }

char* basic_metadata_rule::make_url() const { return url ? strdup_or_exit(url) : nullptr; }

// Frees the list only; the rules belong to their creators.
metadata_record::~metadata_record() { rules.release(); }

// Stores the address, so the rule must outlive the record.
void metadata_record::add_rule(const metadata_rule& rule) { rules.push(&rule); }

unsigned metadata_record::rule_count() const { return rules.length(); }

const metadata_rule& metadata_record::rule_at(unsigned i) const { return *rules[i]; }
