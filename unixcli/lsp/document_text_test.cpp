#include "unixcli/lsp/document_text.h"

#include <gtest/gtest.h>

namespace unixcli::lsp {
namespace {

TEST(DocumentTextTest, CodePage437WithCrLfAndStandIns) {
  const struct {
    const char* utf8;
    const char* bytes;
    size_t compiledLength;
    std::vector<size_t> faults;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\n", 4, {}},
      {"a\r\nb", "a\r\nb", 4, {}},
      {"a\rb\r", "a\rb\r", 4, {}},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82", 3, {}},             // é is in code page 437
      {"x\xE2\x98\x83y", "x?y", 3, {1}},                     // a snowman is not
      {"\xF0\x9F\x98\x80\xE2\x82\xAC.", "???.", 4, {0, 2}},  // two units, then one
  };
  for (const auto& c : cases) {
    const DocumentText text(c.utf8);
    EXPECT_EQ(text.bytes(), c.bytes) << c.utf8;
    EXPECT_EQ(text.compiledLength(), c.compiledLength) << c.utf8;
    std::vector<size_t> faults;
    for (const DocumentText::Fault& f : text.faults()) faults.push_back(f.offset);
    EXPECT_EQ(faults, c.faults) << c.utf8;
  }
}

TEST(DocumentTextTest, PositionsCountUtf16UnitsOnEveryKindOfLine) {
  // Lines: "{HOME}" LF, "é😀x" CR LF, "y" CR, "" (after the lone CR: "z").
  const DocumentText text("{HOME}\n\xC3\xA9\xF0\x9F\x98\x80x\r\ny\rz");
  ASSERT_EQ(text.LineCount(), 4u);
  EXPECT_EQ(text.Line(1), "\x82??x");
  const struct {
    Position position;
    size_t offset;
  } cases[] = {
      {{0, 0}, 0}, {{0, 6}, 6}, {{1, 0}, 8}, {{1, 3}, 11}, {{2, 0}, 14}, {{3, 0}, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text.OffsetOf(c.position), c.offset)
        << c.position.line << ":" << c.position.character;
    const Position back = text.PositionOf(c.offset);
    EXPECT_EQ(back.line, c.position.line);
    EXPECT_EQ(back.character, c.position.character);
  }
  // Beyond a line's end is its end; beyond the last line, the text's end.
  EXPECT_EQ(text.OffsetOf({0, 99}), 6u);
  EXPECT_EQ(text.OffsetOf({9, 0}), text.bytes().size());
  EXPECT_EQ(text.OffsetOf({-1, -1}), 0u);
}

}  // namespace
}  // namespace unixcli::lsp
