#pragma once
#include <string>

#include "unixcli/lsp/analysis.h"
#include "unixcli/lsp/documents.h"
#include "unixcli/lsp/json_text.h"

namespace unixcli::lsp {

// The textDocument/publishDiagnostics notification of the document, as text.
std::string PublishDiagnostics(const Document& document, const std::string& uri);

// The results of the requests about a document, written as JSON text.
// textDocument/completion after a "{": the codes that start with what follows it.
void Completion(JsonText& out, const Document& document, Position at, bool snippets);
// textDocument/hover on a brace code; null elsewhere.
void Hover(JsonText& out, const Document& document, Position at);
// Labels: textDocument/definition, references and documentSymbol.
void Definition(JsonText& out, const Document& document, const std::string& uri, Position at);
void References(JsonText& out, const Document& document, const std::string& uri, Position at,
                bool withDefinition);
void DocumentSymbols(JsonText& out, const Document& document);
// textDocument/foldingRange: blocks and comments.
void FoldingRanges(JsonText& out, const Document& document);

}  // namespace unixcli::lsp
