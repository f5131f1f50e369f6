#include "unixcli/lsp/features.h"

namespace unixcli::lsp {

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

Json DiagnosticsOf(const Document& document, const std::string& uri) {
  Json diagnostics = Json::array();
  for (const Problem& problem : document.analysis.problems) {
    Json d = {{"range", RangeOf(document.text, problem.span)},
              {"severity", int(problem.severity)},
              {"source", "kl"},
              {"message", problem.message}};
    if (problem.hasRelated)
      d["relatedInformation"] = Json::array(
          {{{"location", {{"uri", uri}, {"range", RangeOf(document.text, problem.related)}}},
            {"message", problem.relatedMessage}}});
    diagnostics.push_back(std::move(d));
  }
  return {{"uri", uri}, {"version", document.version}, {"diagnostics", std::move(diagnostics)}};
}

}  // namespace unixcli::lsp
