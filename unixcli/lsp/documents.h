#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "unixcli/lsp/analysis.h"
#include "unixcli/lsp/document_text.h"

namespace unixcli::lsp {

// An open document: its text as the compiler reads it and what the
// analysis found there.
struct Document {
  Document(std::string_view utf8, int64_t version)
      : text(utf8), version(version), analysis(Analyse(text)) {}
  DocumentText text;
  int64_t version;
  Analysis analysis;
};

// The open documents by URI. Each change brings the whole text.
class DocumentStore {
 public:
  const Document& Open(const std::string& uri, std::string_view utf8, int64_t version);
  void Close(const std::string& uri) { documents_.erase(uri); }
  // Null when the document is not open.
  const Document* Find(const std::string& uri) const;

 private:
  std::map<std::string, std::unique_ptr<Document>> documents_;
};

}  // namespace unixcli::lsp
