// gscript-fetch: puts an installation script at the script path, copied
// from a local file or downloaded from a URL.
#pragma once

#include <map>
#include <string>

namespace galdren {

using fetch_function = int (*)(const std::string& url);

// URL scheme -> fetch function; iterates as "http", "https", "tftp".
extern const std::map<std::string, fetch_function> protocol_fetchers;

// One "error" record in red on standard error (always coloured).
void output_error(const std::string& where, const std::string& message, const std::string& detail);

int process_local(const std::string& source);
int dispatch_url(const std::string& url);
int fetch_url(const std::string& url);
int fetch_automatic();

// The copy and download behind process_local and fetch_url, with the
// target named, so they can be exercised away from the system path.
int copy_script(const std::string& source, const std::string& target);
int download_script(const std::string& url, const std::string& target);

// The whole program; returns the exit status. Closes standard output.
int run_fetcher(int argc, char** argv);

}  // namespace galdren
