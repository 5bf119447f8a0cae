#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <memory>

#include "tools/fetcher.h"
#include "galdren_common/replacement_file.h"
#include "tools/script_path.h"

namespace galdren {
namespace {

// Schemes libcurl may use, for the URL given and for every redirect.
constexpr const char* kAllowedProtocols = "http,https,tftp";
constexpr long kMaxRedirects = 10;

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Sets the transfer up; returns the first option libcurl refused.
CURLcode configure(CURL* handle, const std::string& url, char* error_buffer, FILE* target)
{
    CURLcode code;
    if ((code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str())) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_WRITEDATA, target)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L)) != CURLE_OK)
        return code;
    return CURLE_OK;
}

}  // namespace

int download_script(const std::string& url, const std::string& target)
{
    std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
    if (!handle) {
        output_error("internal", "trouble initialising cURL library", "");
        return 1;
    }

    ReplacementFile out(target);
    if (!out.stream()) {
        output_error("internal", "couldn't open " + target + " for writing", std::strerror(errno));
        return 1;
    }

    char error_buffer[CURL_ERROR_SIZE] = {};
    CURLcode code = configure(handle.get(), url, error_buffer, out.stream());
    if (code == CURLE_OK)
        code = curl_easy_perform(handle.get());
    if (code != CURLE_OK) {
        const char* detail = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
        output_error("curl", "couldn't download installfile", detail);
        return 1;
    }
    if (!out.commit()) {
        output_error("internal", "couldn't write " + target, std::strerror(errno));
        return 1;
    }
    return 0;
}

int fetch_url(const std::string& url) { return download_script(url, kScriptPath); }

}  // namespace galdren
