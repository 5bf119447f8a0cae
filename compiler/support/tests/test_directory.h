// A fresh temporary directory removed with its contents at the end of a test.
#pragma once

#include <string>

class test_directory {
public:
    test_directory();
    ~test_directory();
    test_directory(const test_directory&) = delete;
    test_directory& operator=(const test_directory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file below the directory and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    static void write_file(const std::string& path, const std::string& contents);

private:
    std::string path_;
};

std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
