/*
 * Checks that JsonText and AppendRange give the same text as the library's own dump, for strings,
 * single values and a range.
 */
#include "unixcli/lsp/json_text.h"

#include <gtest/gtest.h>

namespace unixcli::lsp {
namespace {

using Json = nlohmann::json;

std::string Dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(JsonTextTest, WritesWhatJsonWrites) {
  // The samples cover both ways through String: plain ASCII copied as it is, and escapes, UTF-8
  // and broken bytes that need the serializer.
  const std::string strings[] = {
      "",     "plain text ~{}", "a \"quote\"",      "back\\slash",   "tab\tnl\ncr\r", "\x01\x1F",
      "\x7F", "caf\xC3\xA9",    "\xF0\x9F\x98\x80", "bad \xFF byte", "cut \xC3"};
  for (const std::string& s : strings) {
    std::string out;
    JsonText(out).String(s);
    EXPECT_EQ(out, Dumped(s)) << s;
  }
  // The largest unsigned 64-bit number is beyond Number's int64_t, but Value keeps it.
  for (const Json& id : {Json(nullptr), Json(-7), Json(18446744073709551615u), Json("x\"y")}) {
    std::string out;
    JsonText(out).Value(id);
    EXPECT_EQ(out, Dumped(id));
  }
  std::string range;
  AppendRange(range, {3, 14}, {15, 92});
  EXPECT_EQ(range, Dumped({{"start", {{"line", 3}, {"character", 14}}},
                           {"end", {{"line", 15}, {"character", 92}}}}));
}

}  // namespace
}  // namespace unixcli::lsp
