/*
 * Runs the fetch command: it prints a banner, then picks a source from its one optional argument.
 * An absolute path goes to process_local(), and a URL goes through dispatch_url(), which looks its
 * scheme up in protocol_fetchers. Failed writes to standard output are remembered in stdout_error
 * along the way, and close_stdout() must come last, because it closes the stream and can turn a
 * success into status 1.
 */
#include "tools/fetcher.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

#include "tools/banner.h"
#include "tools/record_format.h"
#include "tools/script_path.h"

namespace galdren {

const std::map<std::string, fetch_function> protocol_fetchers = {
    {"http", fetch_url},
    {"https", fetch_url},
    {"tftp", fetch_url},
};

namespace {

// The error of the first failed write to standard output; 0 while none failed.
int stdout_error = 0;

// A failed write leaves std::cout failing and errno telling why; later
// writes are skipped, so errno still holds the reason here.
void note_stdout_failure()
{
    // Only the first failure is kept; EIO stands in when errno gives no reason.
    if (!std::cout && stdout_error == 0)
        stdout_error = errno != 0 ? errno : EIO;
}

// Flushes and closes standard output; a write or close that failed, now or
// earlier, is reported. Returns whether everything reached it.
bool close_stdout()
{
    std::cout.flush();
    note_stdout_failure();
    // Cleared so that an fclose() failure that sets no errno is not reported with a stale reason.
    errno = 0;
    if (std::fclose(stdout) != 0 && stdout_error == 0)
        stdout_error = errno != 0 ? errno : EIO;
    if (stdout_error == 0)
        return true;
    output_error("stdout", "couldn't write to standard output", std::strerror(stdout_error));
    return false;
}

void write_banner()
{
    std::cout << kBold << "GaldrenScript Locator version " << kToolsVersion << kReset;
    end_banner_line(std::cout);
    write_banner_notice(std::cout);
    note_stdout_failure();
}

bool script_present()
{
    struct stat status;
    // lstat() does not follow links, so even a dangling symbolic link at kScriptPath counts as
    // present.
    return lstat(kScriptPath, &status) == 0;
}

int without_argument()
{
    if (script_present()) {
        std::cout << "GaldrenScript already present at " << kScriptPath << ".  Quitting." << std::endl;
        note_stdout_failure();
        return 0;
    }
    if (protocol_fetchers.find("tftp") == protocol_fetchers.end()) {
        output_error("internal", "A Fully Automatic installation requires Galdren to be built with TFTP support", "");
        return 1;
    }
    return fetch_automatic();
}

int with_argument(const std::string& argument)
{
    // The banner written by run_fetcher() has already shown the version, so nothing is left to do.
    if (argument == "--version")
        return 0;
    if (!argument.empty() && argument[0] == '/')
        return process_local(argument);
    if (argument.find("://") == std::string::npos) {
        output_error("argv", "Unrecognised protocol or invalid URL", "An absolute path or URL is required");
        return 1;
    }
    return dispatch_url(argument);
}

}  // namespace

int dispatch_url(const std::string& url)
{
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    const auto fetcher = protocol_fetchers.find(scheme);
    if (fetcher != protocol_fetchers.end())
        return fetcher->second(url);

    std::string supported = "This build of Galdren supports: ";
    for (const auto& entry : protocol_fetchers)
        supported += entry.first + " ";
    output_error("argv", scheme + " is not a valid protocol", supported);
    return 1;
}

int fetch_automatic()
{
    output_error("tftp", "stub!", "");
    return 1;
}

int run_fetcher(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: \n\tgscript-fetch [path|url]\n";
        return 1;
    }
    write_banner();
    const int status = argc < 2 ? without_argument() : with_argument(argv[1]);
    return close_stdout() ? status : 1;
}

}  // namespace galdren
