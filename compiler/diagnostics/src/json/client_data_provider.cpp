/*
 * Supplies the fallback answers of a client that gives no details of its own, as zero or null
 * values that callers have to test for, and finds the provider among an engine's hooks.
 */
#include "diagnostics/client_data_provider.h"

#include "support/alloc_or_exit.h"

tool_version_info::~tool_version_info() = default;

unsigned tool_version_info::plugin_count() const { return 0; }

plugin_version_info tool_version_info::plugin_at(unsigned) const { return {nullptr, nullptr, nullptr}; }

const tool_version_info* client_data_provider::version_info() const { return nullptr; }

const logical_location* client_data_provider::current_logical_location() const { return nullptr; }

const char* client_data_provider::source_language(const char*) const { return nullptr; }

char* tool_version_provider::make_information_uri() const
{
    // The caller owns the copy and releases it with std::free, as driver_component does.
    return information_uri_ ? strdup_or_exit(information_uri_) : nullptr;
}

const client_data_provider* engine_client_data_provider(const diagnostic_engine* engine)
{
    return dynamic_cast<const client_data_provider*>(engine->client_data_hooks);
}
