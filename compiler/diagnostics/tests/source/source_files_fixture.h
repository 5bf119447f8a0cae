// The captured engine with a private directory of source files.
#pragma once

#include <cstdio>
#include <deque>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "diagnostics/text_span.h"
#include "engine_fixture.h"

class source_files : public captured_engine {
 protected:
  void SetUp() override
  {
    captured_engine::SetUp();
    char pattern[] = "/tmp/diagnostics-source-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }

  void TearDown() override
  {
    captured_engine::TearDown();
    const std::string command = "rm -rf '" + directory + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // Writes a file of the directory; its path lives as long as the fixture.
  const char *file(const std::string &name, const std::string &content)
  {
    paths.push_back(directory + "/" + name);
    FILE *stream = std::fopen(paths.back().c_str(), "wb");
    EXPECT_NE(stream, nullptr);
    if (!stream) return paths.back().c_str();
    EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), stream), content.size());
    std::fclose(stream);
    return paths.back().c_str();
  }

  static std::string text(text_span span)
  {
    return std::string(span.data() ? span.data() : "", span.length());
  }

  std::string directory;
  // A deque keeps the paths in place as files are added.
  std::deque<std::string> paths;
};
