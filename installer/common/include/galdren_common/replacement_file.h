// Writes a new version of a file beside it and puts it in place only when
// the whole content was written, so a failed copy or download never
// destroys the earlier file.
#pragma once

#include <cstdio>
#include <string>

namespace galdren {

class ReplacementFile {
public:
    // Creates a temporary file with mode 0600 in the target's directory.
    // On failure `stream()` is null and errno tells why.
    explicit ReplacementFile(std::string target);
    ~ReplacementFile();  // removes the temporary file unless committed

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    FILE* stream() const { return stream_; }

    // The temporary file's path; empty when it could not be created.
    const std::string& temporary_path() const { return temporary_; }

    // Flushes, syncs and closes the temporary file and renames it over the
    // target. Returns false with errno set when any step fails.
    bool commit();

    // Closes and removes the temporary file now unless committed.
    void discard();

private:
    std::string target_;
    std::string temporary_;
    FILE* stream_ = nullptr;
    bool committed_ = false;
};

}  // namespace galdren
