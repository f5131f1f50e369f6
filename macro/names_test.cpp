#include "macro/names.h"

#include <gtest/gtest.h>

#include <map>

namespace macro {
namespace {

// UNL must be able to list every word KL reads by name: by a name of its
// own in the key and command classes, by the numbered form for variables.
TEST(NameCatalogue, EveryWordReadByNameIsListedOnce) {
  std::map<Word, int> listed;
  for (const CatalogueName& n : kNameCatalogue)
    if (IsListed(n)) ++listed[n.word];
  for (const CatalogueName& n : kNameCatalogue) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(n.name.front(), '{');
    EXPECT_EQ(n.name.back(), '}');
    if (HighByte(n.word) == kVariableClass) {
      EXPECT_EQ(n.use, kReadOnly);
      EXPECT_EQ(n.name, std::string(kVariableOpening) + char('0' + LowByte(n.word)) + "}");
    } else {
      EXPECT_EQ(listed[n.word], 1);
    }
  }
}

}  // namespace
}  // namespace macro
