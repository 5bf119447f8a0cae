// A private directory of test files, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unistd.h>

class temporary_directory {
public:
    temporary_directory()
    {
        char pattern[] = "/tmp/diagnostics-source-XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
        EXPECT_FALSE(path_.empty());
    }
    ~temporary_directory()
    {
        if (path_.empty())
            return;
        const std::string command = "rm -rf '" + path_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    temporary_directory(const temporary_directory&) = delete;
    temporary_directory& operator=(const temporary_directory&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file; the returned path stays valid as long as the directory.
    const char* write(const std::string& name, const std::string& content)
    {
        files_.push_back(path_ + "/" + name);
        FILE* stream = std::fopen(files_.back().c_str(), "wb");
        EXPECT_NE(stream, nullptr);
        if (stream) {
            EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), stream), content.size());
            std::fclose(stream);
        }
        return files_.back().c_str();
    }

private:
    std::string path_;
    std::deque<std::string> files_;  // a deque keeps earlier paths in place
};
