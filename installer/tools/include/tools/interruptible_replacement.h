// A replacement file whose temporary file also goes when SIGINT, SIGTERM or
// SIGHUP ends the program, which then ends by that same signal.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>

#include "galdren_common/replacement_file.h"

namespace galdren {

class InterruptibleReplacement {
public:
    // As ReplacementFile; signals are held back until the temporary file is
    // known to the handlers. One instance at a time.
    explicit InterruptibleReplacement(const std::string& target);
    ~InterruptibleReplacement();

    InterruptibleReplacement(const InterruptibleReplacement&) = delete;
    InterruptibleReplacement& operator=(const InterruptibleReplacement&) = delete;

    FILE* stream() const { return file_.stream(); }
    bool commit();

private:
    // Blocks the three signals from construction until `release`.
    class Hold {
    public:
        Hold();
        ~Hold() { release(); }
        void release();

    private:
        sigset_t previous_;
        bool held_ = true;
    };

    Hold hold_;
    ReplacementFile file_;
    struct sigaction previous_[3];
    bool installed_[3] = {};
};

}  // namespace galdren
