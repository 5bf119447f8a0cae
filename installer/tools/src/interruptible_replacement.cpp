/*
 * Replaces a file by way of a temporary one and removes that temporary file when SIGINT, SIGTERM
 * or SIGHUP ends the program. The constructor hands the path to the handler through doomed_path
 * and doomed, and commit() or the destructor withdraws it. These two are shared by the whole
 * process, so only one replacement may be active at a time.
 */
#include "tools/interruptible_replacement.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace galdren {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: the temporary file, and whether it still exists.
char doomed_path[PATH_MAX];
volatile std::sig_atomic_t doomed = 0;

extern "C" void remove_and_end(int signal_number)
{
    // Only async-signal-safe calls may be made in here: unlink(), signal() and raise() are.
    if (doomed)
        unlink(doomed_path);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // taken, by the default action, when the handler returns
}

sigset_t the_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kSignals)
        sigaddset(&set, signal_number);
    return set;
}

}  // namespace

InterruptibleReplacement::Hold::Hold()
{
    const sigset_t set = the_signals();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

void InterruptibleReplacement::Hold::release()
{
    if (!held_)
        return;
    held_ = false;
    // Restores the earlier mask instead of unblocking, so a signal the caller had blocked stays
    // blocked.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

InterruptibleReplacement::InterruptibleReplacement(const std::string& target) : file_(target)
{
    const std::string& path = file_.temporary_path();
    // A path that does not fit with its final NUL gets no handlers.
    if (!path.empty() && path.size() < sizeof doomed_path) {
        std::memcpy(doomed_path, path.c_str(), path.size() + 1);
        doomed = 1;
        struct sigaction action = {};
        action.sa_handler = remove_and_end;
        action.sa_mask = the_signals();
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            // A signal ignored from the start (nohup, say) stays ignored.
            if (sigaction(kSignals[i], nullptr, &previous_[i]) == 0 && previous_[i].sa_handler != SIG_IGN)
                installed_[i] = sigaction(kSignals[i], &action, nullptr) == 0;
        }
    }
    hold_.release();
}

InterruptibleReplacement::~InterruptibleReplacement()
{
    Hold hold;
    file_.discard();
    doomed = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (installed_[i])
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
}

bool InterruptibleReplacement::commit()
{
    Hold hold;
    // The signals stay blocked until doomed matches the outcome; after a failed commit the handler
    // must still remove the temporary file.
    const bool committed = file_.commit();
    if (committed)
        doomed = 0;
    return committed;
}

}  // namespace galdren
