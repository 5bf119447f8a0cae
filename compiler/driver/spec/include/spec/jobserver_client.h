// The job-token server a parallel make advertises in MAKEFLAGS.
#pragma once

#include <string>

class jobserver_client {
public:
    jobserver_client();

    void open_fifo();
    void disconnect();
    bool get_token();
    void return_token();

    std::string error_message;
    std::string makeflags_without_jobserver;
    int read_fd = -1;
    int write_fd = -1;
    std::string fifo_path;
    int fifo_fd = -1;
    bool active = false;
    bool connected = false;
};
