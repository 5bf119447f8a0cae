#include "fileutils/pattern.h"

#include <gtest/gtest.h>

TEST(PatternCompile, Smoke) {
  pattern_buffer b{};
  ASSERT_EQ(pattern_compile(&b, "a(b|c)*d", REG_EXTENDED), 0);
  match_span spans[2];
  ASSERT_EQ(pattern_exec(&b, "xxabcbd", 2, spans, 0), 0);
  EXPECT_EQ(spans[0].start, 2);
  EXPECT_EQ(spans[0].end, 7);
  EXPECT_EQ(spans[1].start, 5);
  EXPECT_EQ(spans[1].end, 6);
  pattern_free(&b);
}
