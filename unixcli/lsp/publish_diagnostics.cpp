#include <charconv>

#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

// JSON text written as it goes, for a message too large to be built as
// values first: a thousand diagnostics would be tens of thousands of them.
// Keys go in the order Json's own objects keep (by name), and strings
// through Json's own serializer, so the text is the one Json would write.
class JsonText {
 public:
  explicit JsonText(std::string& out)
      : out_(out),
        strings_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                 Json::error_handler_t::replace) {}

  void Raw(std::string_view text) { out_.append(text); }
  // Quoted and escaped as Json writes it; bytes that are not UTF-8 replaced.
  void String(const std::string& text) {
    string_.get_ref<std::string&>() = text;  // into the room of the one before
    strings_.dump(string_, false, false, 0);
  }
  void Number(int64_t n) {
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }
  void Position(const DocumentText& text, size_t offset) {
    const lsp::Position p = text.PositionOf(offset);
    Raw(R"({"character":)");
    Number(p.character);
    Raw(R"(,"line":)");
    Number(p.line);
    Raw("}");
  }
  void Range(const DocumentText& text, Span span) {
    Raw(R"({"end":)");
    Position(text, span.offset + span.length);
    Raw(R"(,"start":)");
    Position(text, span.offset);
    Raw("}");
  }

 private:
  std::string& out_;
  nlohmann::detail::serializer<Json> strings_;
  Json string_ = Json::value_t::string;
};

}  // namespace

Json RangeOf(const DocumentText& text, Span span) {
  auto place = [&](size_t offset) {
    const Position p = text.PositionOf(offset);
    return Json{{"line", p.line}, {"character", p.character}};
  };
  return {{"start", place(span.offset)}, {"end", place(span.offset + span.length)}};
}

Position PositionOf(const Json& position) {
  return {position.at("line").get<int64_t>(), position.at("character").get<int64_t>()};
}

std::string PublishDiagnostics(const Document& document, const std::string& uri) {
  std::string out;
  JsonText json(out);
  json.Raw(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
           R"("params":{"diagnostics":[)");
  bool first = true;
  for (const Problem& problem : document.analysis.problems) {
    json.Raw(first ? R"({"message":)" : R"(,{"message":)");
    first = false;
    json.String(problem.message);
    json.Raw(R"(,"range":)");
    json.Range(document.text, problem.span);
    if (problem.hasRelated) {
      json.Raw(R"(,"relatedInformation":[{"location":{"range":)");
      json.Range(document.text, problem.related);
      json.Raw(R"(,"uri":)");
      json.String(uri);
      json.Raw(R"(},"message":)");
      json.String(problem.relatedMessage);
      json.Raw("}]");
    }
    json.Raw(R"(,"severity":)");
    json.Number(int(problem.severity));
    json.Raw(R"(,"source":"kl"})");
  }
  json.Raw(R"(],"uri":)");
  json.String(uri);
  json.Raw(R"(,"version":)");
  json.Number(document.version);
  json.Raw("}}");
  return out;
}

}  // namespace unixcli::lsp
