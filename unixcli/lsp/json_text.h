#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "unixcli/lsp/analysis.h"
#include "unixcli/lsp/document_text.h"

namespace unixcli::lsp {

// A protocol range, {"end":{"character":C,"line":L},"start":{...}}, as JSON text.
void AppendRange(std::string& out, Position start, Position end);
void AppendRange(std::string& out, const DocumentText& text, Span span);

// JSON text written as it goes, without a tree of values first: a reply of
// a thousand entries would be tens of thousands of them. Keys go in the
// order Json's own objects keep (by name), and strings and values through
// Json's own serializer, so the text is the one Json would write.
class JsonText {
 public:
  using Json = nlohmann::json;

  explicit JsonText(std::string& out);

  void Raw(std::string_view text) { out_.append(text); }
  // Quoted and escaped as Json writes it; bytes that are not UTF-8 replaced.
  void String(std::string_view text);
  void Number(int64_t n);
  void Value(const Json& value);
  void Range(const DocumentText& text, Span span) { AppendRange(out_, text, span); }

 private:
  std::string& out_;
  nlohmann::detail::serializer<Json> serializer_;
  Json string_ = Json::value_t::string;  // the room of the strings written
};

}  // namespace unixcli::lsp
