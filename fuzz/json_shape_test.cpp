/*
 * Holds JsonShapeReader to what nlohmann::json makes of the same text. ShapeByParsing turns the
 * library's result into a JsonShape and ExpectSameShape compares the two field by field, first on
 * fixed messages and refused texts, then on randomly damaged copies of the messages. The parsed
 * shape never sets lineOutside, so the last test checks that flag against expectations written out
 * by hand.
 */
#include "fuzz/json_shape.h"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

namespace fuzzing {
namespace {

using Json = nlohmann::json;

// What the server's own parser makes of the text, in the reader's terms.
JsonShape ShapeByParsing(const std::string& text) {
  JsonShape shape;
  // With exceptions turned off by the last argument, a refused text comes back as a discarded
  // value.
  const Json j = Json::parse(text, nullptr, false);
  shape.object = !j.is_discarded() && j.is_object();
  if (!shape.object) return shape;
  shape.hasId = j.contains("id");
  shape.hasMethod = j.contains("method");
  shape.hasResult = j.contains("result");
  // The library stores a non-negative integer as unsigned, and one beyond 64 bits as a float. So
  // 9223372036854775808, one above INT64_MAX, is a number_integer yet must not count as an id that
  // fits int64_t.
  if (shape.hasId && j["id"].is_number_integer() &&
      (j["id"].is_number_unsigned() ? j["id"].get<uint64_t>() <= uint64_t(INT64_MAX) : true)) {
    shape.idIsInteger = true;
    shape.id = j["id"].get<int64_t>();
  }
  return shape;
}

void ExpectSameShape(const std::string& text) {
  // One reader serves every call, so anything Read failed to reset after one text would show up as
  // a mismatch on a later one.
  static JsonShapeReader reader;
  const JsonShape read = reader.Read(text), parsed = ShapeByParsing(text);
  EXPECT_EQ(read.object, parsed.object) << text;
  EXPECT_EQ(read.hasId, parsed.hasId) << text;
  EXPECT_EQ(read.hasMethod, parsed.hasMethod) << text;
  EXPECT_EQ(read.hasResult, parsed.hasResult) << text;
  EXPECT_EQ(read.idIsInteger, parsed.idIsInteger) << text;
  if (read.idIsInteger && parsed.idIsInteger) {
    EXPECT_EQ(read.id, parsed.id) << text;
  }
}

const char* const kMessages[] = {
    R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"position":{"line":3,"character":0}}})",
    R"({"jsonrpc":"2.0","id":-9223372036854775808,"result":[1,-0,2.5e+3,true,false,null,"a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"]})",
    "\xEF\xBB\xBF {\"\\u0069d\" : 18446744073709551615 , \"method\":{}}\r\n",
    R"({"id":9223372036854775808,"method":"x"})",
    R"({"id":1.0,"result":{"id":2}})",
    R"({"a":[[[{"b":[]}]]],"id":"7"})",
    "{\"s\":\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"}",
};

// Texts the server's parser refuses, or takes as no object.
const char* const kNotObjects[] = {
    "",
    "[]",
    "\"x\"",
    "{",
    "{}}",
    "{} {}",
    "{\"a\":}",
    "{\"a\" 1}",
    "{\"a\":1,}",
    "{,\"a\":1}",
    "{\"a\":[1,]}",
    "{\"a\":01}",
    "{\"a\":-}",
    "{\"a\":1.}",
    "{\"a\":1e}",
    "{\"a\":.5}",
    "{\"a\":+1}",
    "{\"a\":tru}",
    "{\"a\":nul}",
    "{\"a\":\"\x01\"}",
    "{\"a\":\"\\x\"}",
    "{\"a\":\"\\u12\"}",
    "{\"a\":\"\\ud800\"}",
    "{\"a\":\"\\udc00\"}",
    "{\"a\":\"\\ud800\\u0041\"}",
    "{\"a\":\"\xC0\xAF\"}",
    "{\"a\":\"\xED\xA0\x80\"}",
    "{\"a\":\"\xF4\x90\x80\x80\"}",
    "{\"a\":\"\xE2\x82\"}",
    "{\"a\":\"\x80\"}",
    "{\"a\":1]",
    "{\"a\":[1}",
    "{'a':1}",
    "{\"a\":1}\x0B",
    "\xEF\xBB{}",
    " \xEF\xBB\xBF{}",  // the mark only in front
};

TEST(JsonShapeTest, ReadsMessagesAsTheServersParserDoes) {
  for (const char* text : kMessages) {
    EXPECT_TRUE(JsonShapeReader().Read(text).object) << text;
    ExpectSameShape(text);
  }
  for (const char* text : kNotObjects) {
    EXPECT_FALSE(JsonShapeReader().Read(text).object) << text;
    ExpectSameShape(text);
  }
}

TEST(JsonShapeTest, AgreesWithTheParserOnMessagesWithBytesChanged) {
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(24);
  const std::string bytes =
      "{}[]\",:\\u0123456789abcdefEe+-. \t\r\n\x01\x80\xBF\xC3\xE2\xED\xF0\xF4";
  for (int i = 0; i < 20000; ++i) {
    std::string text = kMessages[random() % std::size(kMessages)];
    // One to three edits; the loop ends early on an emptied text, where the modulo by its size
    // would divide by zero.
    for (int changes = 1 + int(random() % 3); changes > 0 && !text.empty(); --changes) {
      const size_t at = random() % text.size();
      const char b = bytes[random() % bytes.size()];
      switch (random() % 3) {
        case 0: text[at] = b; break;
        case 1: text.insert(text.begin() + long(at), b); break;
        case 2: text.erase(at, 1); break;
      }
    }
    ExpectSameShape(text);
    // Stops at the first text that disagrees.
    if (HasFailure()) break;
  }
}

TEST(JsonShapeTest, TellsALineOutsideItsBound) {
  const struct {
    const char* text;
    bool outside;
  } cases[] = {
      {R"({"range":{"start":{"line":0},"end":{"line":4}}})", false},
      {R"({"range":{"start":{"line":5}}})", true},
      {R"({"a":[{"line":-1}]})", true},
      {R"({"line":-0})", false},
      {R"({"line":2.0})", true},
      {R"({"line":1e0})", true},
      {R"({"line":99999999999999999999})", true},
      {R"({"line":"9","lines":9,"x":{"line":{"line":3}}})", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JsonShapeReader().Read(c.text, 5).lineOutside, c.outside) << c.text;
}

}  // namespace
}  // namespace fuzzing
