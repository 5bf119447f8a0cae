#pragma once

namespace galdren {

// Where the installation script lives for the executor and the fetcher.
inline constexpr const char* kScriptPath = "/etc/galdren/installfile";

// Version shown in the tools' banners.
inline constexpr const char* kToolsVersion = "0.9.8";

}  // namespace galdren
