// The always-remove and remove-on-failure lists.
#include "spec/temp_file_lists.h"

#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

namespace {

struct temp_file_node {
    char* name;
    temp_file_node* next;
};

temp_file_node* always_list = nullptr;
temp_file_node* failure_list = nullptr;

bool list_holds(const temp_file_node* list, const char* name)
{
    for (; list != nullptr; list = list->next)
        if (filename_compare(list->name, name) == 0)
            return true;
    return false;
}

// Only regular files go: an output named /dev/null or a directory stays.
void remove_listed_files(const temp_file_node* list)
{
    for (; list != nullptr; list = list->next) {
        struct stat status;
        if (stat(list->name, &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (unlink(list->name) != 0 && run_state.verbose)
            error_at(UNKNOWN_LOCATION, "%s: %m", list->name);
    }
}

// The list is detached before its nodes are freed: a signal handler that
// runs meanwhile sees an empty list, never freed nodes.
void drop_list(temp_file_node*& list)
{
    temp_file_node* node = list;
    list = nullptr;
    while (node != nullptr) {
        temp_file_node* next = node->next;
        std::free(node->name);
        delete node;
        node = next;
    }
}

}  // namespace

void register_temp_file(const char* name, bool always, bool on_failure)
{
    if (always && !list_holds(always_list, name))
        always_list = new temp_file_node{strdup_or_exit(name), always_list};
    if (on_failure && !list_holds(failure_list, name))
        failure_list = new temp_file_node{strdup_or_exit(name), failure_list};
}

void remove_temp_files()
{
    remove_listed_files(always_list);
    drop_list(always_list);
}

void remove_failure_files() { remove_listed_files(failure_list); }

void forget_failure_files() { drop_list(failure_list); }

void clear_temp_file_lists()
{
    drop_list(always_list);
    drop_list(failure_list);
}

// Only removes files: freeing memory is not safe in a signal handler.
void on_fatal_signal(int signal_number)
{
    std::signal(signal_number, SIG_DFL);
    remove_listed_files(failure_list);
    remove_listed_files(always_list);
    kill(getpid(), signal_number);
}

void install_fatal_signal_handlers()
{
    for (int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) {
        if (std::signal(signal_number, SIG_IGN) != SIG_IGN)
            std::signal(signal_number, on_fatal_signal);
    }
}
