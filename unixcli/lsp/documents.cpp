#include "unixcli/lsp/documents.h"

namespace unixcli::lsp {

const Document& DocumentStore::Open(const std::string& uri, std::string_view utf8,
                                    int64_t version) {
  std::unique_ptr<Document>& slot = documents_[uri];
  slot.reset();  // the old text goes before the new one is made
  slot = std::make_unique<Document>(utf8, version);
  return *slot;
}

const Document* DocumentStore::Find(const std::string& uri) const {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : found->second.get();
}

}  // namespace unixcli::lsp
