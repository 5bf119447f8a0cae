// Metadata a diagnostic may carry: a CWE number and rules.
#pragma once

#include "containers/heap_vector.h"

class metadata_rule {
public:
    virtual ~metadata_rule();
    // Each returns a newly allocated string or null.
    virtual char* make_description() const = 0;
    virtual char* make_url() const = 0;
};

// A rule with a fixed description and URL (either may be null).
class basic_metadata_rule : public metadata_rule {
public:
    basic_metadata_rule(const char* description, const char* url) : description(description), url(url) {}
    char* make_description() const override;
    char* make_url() const override;

private:
    const char* description;
    const char* url;
};

struct metadata_record {
    metadata_record() = default;
    ~metadata_record();
    metadata_record(const metadata_record&) = delete;
    metadata_record& operator=(const metadata_record&) = delete;

    void add_rule(const metadata_rule& rule);
    unsigned rule_count() const;
    const metadata_rule& rule_at(unsigned i) const;

    int cwe = 0;
    heap_vector<const metadata_rule*> rules;
};
