// What a client may tell the machine-readable outputs about itself: the
// tool's version information, the current logical location and the source
// language of files. Installed as the engine's client_data_hooks; every
// piece is optional.
#pragma once

#include "diagnostics/diagnostic_engine.h"

struct logical_location;

struct plugin_version_info {
    const char* short_name;
    const char* full_name;
    const char* version;
};

class tool_version_info {
public:
    virtual ~tool_version_info();
    // Null for the program's name.
    virtual const char* tool_name() const = 0;
    // New texts (malloc'd) or null.
    virtual char* make_full_name() const = 0;
    virtual const char* version_text() const = 0;
    virtual char* make_information_uri() const = 0;
    virtual unsigned plugin_count() const;
    virtual plugin_version_info plugin_at(unsigned i) const;
};

class client_data_provider : public diagnostic_client_data_hooks {
public:
    virtual const tool_version_info* version_info() const;
    virtual const logical_location* current_logical_location() const;
    virtual const char* source_language(const char* file) const;
};

// A provider that tells only the tool's version text and information URI
// (each may be null; the texts are not copied). The tool is named after
// the program.
class tool_version_provider : public client_data_provider, private tool_version_info {
public:
    tool_version_provider(const char* version, const char* information_uri)
        : version_(version), information_uri_(information_uri)
    {
    }
    const tool_version_info* version_info() const override { return this; }

private:
    const char* tool_name() const override { return nullptr; }
    char* make_full_name() const override { return nullptr; }
    const char* version_text() const override { return version_; }
    char* make_information_uri() const override;

    const char* version_;
    const char* information_uri_;
};

// The engine's provider, or null when none is installed.
const client_data_provider* engine_client_data_provider(const diagnostic_engine* engine);
