// The compiler driver: one object per process, the steps of one run.
#pragma once

#include <cstddef>

#include "driver/option_suggester.h"

struct decoded_option;

class driver {
public:
    driver(bool can_restore_environment, bool debug_environment);
    ~driver();
    driver(const driver&) = delete;
    driver& operator=(const driver&) = delete;

    int main(int argc, char** argv);

    void record_program_name(const char* argv0);
    void expand_response_files(int* argc, char*** argv);
    void decode_command_line(int argc, char** argv);
    void setup_process();
    void build_multilib_specs();
    void load_specs();
    void report_unknown_options();
    // 0: the run is complete; 1: go on.
    int handle_print_requests();
    // True when the run must end now.
    bool check_inputs();
    void finish_run();
    int exit_code() const;
    void reset_state();

    option_suggester& suggester() { return suggester_; }
    const decoded_option* decoded_options() const { return decoded_; }
    std::size_t decoded_option_count() const { return decoded_count_; }

private:
    decoded_option* decoded_ = nullptr;
    std::size_t decoded_count_ = 0;
    char** expanded_argv_ = nullptr;  // the vector @files made, when they made one
    option_suggester suggester_;
};

// The process entry point behind the tov program.
int tov_main(int argc, char** argv);
