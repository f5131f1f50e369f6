#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "unixcli/lsp/analysis.h"
#include "unixcli/lsp/documents.h"

namespace unixcli::lsp {

using Json = nlohmann::json;

// A span of the document as a protocol range, and back from a position.
Json RangeOf(const DocumentText& text, Span span);
Position PositionOf(const Json& position);

// The textDocument/publishDiagnostics notification of the document, as text.
std::string PublishDiagnostics(const Document& document, const std::string& uri);
// textDocument/completion after a "{": the codes that start with what follows it.
Json Completion(const Document& document, Position at, bool snippets);
// textDocument/hover on a brace code; null elsewhere.
Json Hover(const Document& document, Position at);
// Labels: textDocument/definition, references and documentSymbol.
Json Definition(const Document& document, const std::string& uri, Position at);
Json References(const Document& document, const std::string& uri, Position at, bool withDefinition);
Json DocumentSymbols(const Document& document);
// textDocument/foldingRange: blocks and comments.
Json FoldingRanges(const Document& document);

}  // namespace unixcli::lsp
