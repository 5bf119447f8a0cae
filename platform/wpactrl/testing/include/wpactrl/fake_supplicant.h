// A scripted wireless daemon for tests: serves a control socket at a path
// from a thread of its own, answers commands from a table and sends event
// lines to the attached client on request.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeSupplicant {
public:
    // Serves at `path` until destroyed; throws std::system_error when it cannot.
    explicit FakeSupplicant(std::string path);
    ~FakeSupplicant();
    FakeSupplicant(const FakeSupplicant&) = delete;
    FakeSupplicant& operator=(const FakeSupplicant&) = delete;

    // The reply to every command that begins with `command` (the longest
    // such entry wins); an empty reply means no answer at all. Unlisted
    // commands get "OK\n", ADD_NETWORK gets "0\n".
    void setReply(const std::string& command, const std::string& reply);
    // Sends `line` on the attached event channel; false when none is attached.
    bool sendEvent(const std::string& line);
    // Every command received, in order (ATTACH included).
    std::vector<std::string> commands() const;
    bool attached() const;

private:
    void serve();
    std::string replyTo(const std::string& command) const;

    std::string path_;
    int fd_ = -1;
    int stop_pipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<std::string> commands_;
    std::vector<char> event_peer_;
    std::thread thread_;
};
