// A fresh temporary directory that is the working directory for a test.
#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

class scratch_dir {
public:
    scratch_dir()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/fileutils-fs-test.XXXXXX";
        path_ = mkdtemp(name);
        getcwd(previous_, sizeof previous_);
        if (chdir(path_.c_str()) != 0)
            abort();
    }
    ~scratch_dir()
    {
        // Go back first, so the process is not left in a deleted directory.
        if (chdir(previous_) != 0)
            abort();
        std::string command = "rm -rf '" + path_ + "'";
        if (system(command.c_str()) != 0)
            abort();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    char previous_[4096];
};
