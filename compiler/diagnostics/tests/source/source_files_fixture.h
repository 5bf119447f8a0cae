// The captured engine with a private directory of source files.
#pragma once

#include <string>

#include "diagnostics/text_span.h"
#include "engine_fixture.h"
#include "temporary_directory.h"

class source_files : public captured_engine {
protected:
    void SetUp() override
    {
        captured_engine::SetUp();
        directory = files.path();
    }

    // The pointer refers to a string owned by files, so it must not be used after the fixture is
    // gone.
    const char* file(const std::string& name, const std::string& content) { return files.write(name, content); }

    // A span whose data pointer is null is copied from "" instead, which is only right when its
    // length is zero.
    static std::string text(text_span span) { return std::string(span.data() ? span.data() : "", span.length()); }

    temporary_directory files;
    std::string directory;
};
