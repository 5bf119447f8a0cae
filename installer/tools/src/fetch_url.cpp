#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <strings.h>

#include "tools/fetch_limits.h"
#include "tools/fetcher.h"
#include "tools/interruptible_replacement.h"
#include "tools/script_path.h"

namespace galdren {
namespace {

// Schemes libcurl may use, for the URL given and for every redirect.
constexpr const char* kAllowedProtocols = "http,https,tftp";
constexpr long kMaxRedirects = 10;

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

using Clock = std::chrono::steady_clock;

// What one transfer has seen so far.
struct Transfer {
    CURL* handle;
    FILE* target;
    long stall_seconds;
    bool has_content = false;  // a byte other than a line feed arrived
    bool stalled = false;      // ended by the limit on time without data
    curl_off_t received = 0;
    Clock::time_point last_progress = Clock::now();
};

extern "C" size_t store_data(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.has_content)
        transfer.has_content = std::any_of(data, data + bytes, [](char c) { return c != '\n'; });
    return std::fwrite(data, 1, bytes, transfer.target);
}

bool over_tftp(CURL* handle)
{
    const char* scheme = nullptr;
    return curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme) == CURLE_OK && scheme && strcasecmp(scheme, "tftp") == 0;
}

// Whether the server is known to be there: connected, and over TFTP (which
// has no connection) answered; until then the connect limit applies.
bool server_reached(CURL* handle, curl_off_t received)
{
    curl_off_t connect_time = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connect_time) != CURLE_OK || connect_time == 0)
        return false;
    return received > 0 || !over_tftp(handle);
}

// Ends the transfer once the server was reached and no data came for the
// stall limit.
extern "C" int watch_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const Clock::time_point now = Clock::now();
    if (received + sent != transfer.received || !server_reached(transfer.handle, received)) {
        transfer.received = received + sent;
        transfer.last_progress = now;
        return 0;
    }
    transfer.stalled = now - transfer.last_progress >= std::chrono::seconds(transfer.stall_seconds);
    return transfer.stalled ? 1 : 0;
}

// Sets the transfer up; returns the first option libcurl refused.
CURLcode configure(CURL* handle, const std::string& url, char* error_buffer, Transfer& transfer,
                   const FetchLimits& limits)
{
    CURLcode code;
    if ((code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str())) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, store_data)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connect_seconds)) != CURLE_OK ||
        // Without options an empty file comes as one empty block, not as a
        // size of 0 that libcurl refuses.
        (code = curl_easy_setopt(handle, CURLOPT_TFTP_NO_OPTIONS, 1L)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, watch_progress)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer)) != CURLE_OK ||
        (code = curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L)) != CURLE_OK)
        return code;
    return CURLE_OK;
}

// What went wrong, in the words of the limit or the answer that ended it.
std::string failure_detail(CURLcode code, const Transfer& transfer, const FetchLimits& limits, const char* error_buffer)
{
    if (code == CURLE_ABORTED_BY_CALLBACK && transfer.stalled)
        return "no data received for " + std::to_string(limits.stall_seconds) + " s";
    const std::string connect_limit = std::to_string(limits.connect_seconds) + " s";
    const bool tftp = over_tftp(transfer.handle);
    if (code == CURLE_OPERATION_TIMEDOUT && tftp && transfer.received > 0)
        return "the TFTP server stopped answering";
    if (code == CURLE_OPERATION_TIMEDOUT)
        return tftp ? "no answer from the TFTP server within " + connect_limit
                    : "no connection to the server within " + connect_limit;
    if (code == CURLE_TFTP_NOTFOUND)
        return "file not found on the TFTP server";
    if (code == CURLE_TFTP_PERM)
        return "access refused by the TFTP server";
    // Over TFTP the buffer may still hold a message about the unconnected
    // socket, whatever ended the transfer.
    return error_buffer[0] && !tftp ? error_buffer : curl_easy_strerror(code);
}

}  // namespace

int download_script(const std::string& url, const std::string& target)
{
    std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
    if (!handle) {
        output_error("internal", "trouble initialising cURL library", "");
        return 1;
    }

    InterruptibleReplacement out(target);
    if (!out.stream()) {
        output_error("internal", "couldn't open " + target + " for writing", std::strerror(errno));
        return 1;
    }

    const FetchLimits limits = fetch_limits_from_environment();
    Transfer transfer{handle.get(), out.stream(), limits.stall_seconds};
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURLcode code = configure(handle.get(), url, error_buffer, transfer, limits);
    if (code == CURLE_OK)
        code = curl_easy_perform(handle.get());
    if (code != CURLE_OK) {
        output_error("curl", "couldn't download installfile", failure_detail(code, transfer, limits, error_buffer));
        return 1;
    }
    if (!transfer.has_content) {
        output_error("curl", "couldn't download installfile", "the script is empty");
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
