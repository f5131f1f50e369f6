/*
 * Checks the stored names and prefixes, first with their hard spaces and then after UseBlanks, by
 * looking up entries whose index is the low byte of the word they name.
 */
#include "lister/name_tables.h"

#include <gtest/gtest.h>

namespace lister {
namespace {

TEST(NameTables, NamesKeepTheirCaseAndStoreHardSpaces) {
  const NameTables t = DefaultNameTables();
  EXPECT_EQ(t.commandNames[0].view(), "{INVALID}");
  EXPECT_EQ(t.commandNames[44].view(), "{Macro\xA0" "Commands}");
  EXPECT_EQ(t.commandNames[63].view(), "{SHELL\xA0VARIABLE}");
  EXPECT_EQ(t.keyNames[28].view(), "{^\\}");
  EXPECT_EQ(t.keyNames[66].view(), "{Alt\xA0" "F11}");
  EXPECT_EQ(t.keyNames[67].view(), "{ALT\xA0" "F12}");
  // Key 98 keeps a plain blank, because there the blank is the key itself.
  EXPECT_EQ(t.keyNames[98].view(), "{ }");
  EXPECT_EQ(t.keyNames[110].view(), "{Block\xA0" "Copy}");
  // A prefix stays open: the renderer appends the number and "}".
  EXPECT_EQ(t.prefixes[kMacroCmd].view(), "{MACRO\xA0" "CMD\xA0");
  EXPECT_EQ(t.prefixes[kAlt].view(), "{ALT\xA0");
  size_t longest = 0;
  for (const auto& n : t.commandNames) longest = std::max<size_t>(longest, n.length);
  for (const auto& n : t.keyNames) longest = std::max<size_t>(longest, n.length);
  // The longest name, such as "{SHELL VARIABLE}", fills the 16-byte slot exactly, so only the
  // length tells where a name ends.
  EXPECT_EQ(longest, 16u);
}

TEST(NameTables, UseBlanksLeavesNoHardSpace) {
  NameTables t = DefaultNameTables();
  UseBlanks(t);
  EXPECT_EQ(t.commandNames[37].view(), "{RETURN NOT FND}");
  EXPECT_EQ(t.keyNames[106].view(), "{Del Word (Row)}");
  EXPECT_EQ(t.keyNames[98].view(), "{ }");
  EXPECT_EQ(t.prefixes[kVar].view(), "{VAR ");
  auto hasHardSpace = [](const LengthPrefixed& n) {
    return n.view().find('\xA0') != std::string_view::npos;
  };
  for (const auto& n : t.commandNames) EXPECT_FALSE(hasHardSpace(n)) << n.view();
  for (const auto& n : t.keyNames) EXPECT_FALSE(hasHardSpace(n)) << n.view();
}

}  // namespace
}  // namespace lister
