/*
 * Writes a publishDiagnostics notification by appending JSON text piece by piece, without building
 * a JSON tree. The literal pieces carry the commas and brackets, so their order must hold.
 */
#include "unixcli/lsp/features.h"

namespace unixcli::lsp {

std::string PublishDiagnostics(const Document& document, const std::string& uri) {
  std::string out;
  // For 3 problems this is 680 bytes; longer text makes the string grow.
  out.reserve(200 + 160 * document.analysis.problems.size());  // about what a diagnostic takes
  JsonText json(out);
  json.Raw(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
           R"("params":{"diagnostics":[)");
  bool first = true;
  for (const Problem& problem : document.analysis.problems) {
    // The comma goes before each item but the first, so no problems give an empty list.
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
