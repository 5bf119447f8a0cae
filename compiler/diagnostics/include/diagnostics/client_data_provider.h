// What a client may tell the machine-readable outputs about itself: the
// tool's version information, the current logical location and the source
// language of files. Installed as the engine's client_data_hooks; every
// piece is optional.
#pragma once

#include "diagnostics/diagnostic_engine.h"

struct logical_location;

struct plugin_version_info {
  const char *short_name;
  const char *full_name;
  const char *version;
};

class tool_version_info {
 public:
  virtual ~tool_version_info();
  virtual const char *tool_name() const = 0;
  // New texts (malloc'd) or null.
  virtual char *make_full_name() const = 0;
  virtual const char *version_text() const = 0;
  virtual char *make_information_uri() const = 0;
  virtual unsigned plugin_count() const;
  virtual plugin_version_info plugin_at(unsigned i) const;
};

class client_data_provider : public diagnostic_client_data_hooks {
 public:
  virtual const tool_version_info *version_info() const;
  virtual const logical_location *current_logical_location() const;
  virtual const char *source_language(const char *file) const;
};

// The engine's provider, or null when none is installed.
const client_data_provider *engine_client_data_provider(const diagnostic_engine *engine);
