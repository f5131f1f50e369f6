// Any bytes at the language server, twice: as the stream a client writes
// (framing, JSON-RPC, the lifecycle), and as a document opened in it and
// asked about at places the bytes choose. It never crashes, answers every
// request once, sends only JSON, and places every range inside the document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "unixcli/lsp/framing.h"
#include "unixcli/lsp/server.h"

namespace {

using Json = nlohmann::json;
using unixcli::lsp::Server;

void Expect(bool condition) {
  if (!condition) std::abort();
}

class BytesSource : public unixcli::lsp::ByteSource {
 public:
  BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(char* buffer, size_t count) override {
    const size_t n = std::min({count, size_ - at_, size_t(97)});  // pieces as a pipe gives them
    std::copy_n(data_ + at_, n, buffer);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::vector<Json> Parsed(const std::vector<std::string>& replies) {
  std::vector<Json> parsed;
  for (const std::string& reply : replies) {
    parsed.push_back(Json::parse(reply, nullptr, false));
    Expect(!parsed.back().is_discarded() && parsed.back().is_object());
  }
  return parsed;
}

void Initialize(Server& server) {
  Parsed(server.Handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})"));
}

// Every range of a reply lies in the document's lines.
void CheckRanges(const Json& j, size_t lines) {
  if (j.is_object()) {
    if (j.contains("line") && j["line"].is_number())
      Expect(j["line"].get<int64_t>() >= 0 && size_t(j["line"].get<int64_t>()) < lines);
    for (const auto& [key, value] : j.items()) CheckRanges(value, lines);
  } else if (j.is_array()) {
    for (const Json& value : j) CheckRanges(value, lines);
  }
}

void AsStream(const uint8_t* data, size_t size) {
  BytesSource source(data, size);
  unixcli::lsp::MessageReader reader(source);
  Server server;
  if (size > 0 && data[0] % 2 == 0) Initialize(server);
  std::string body, problem;
  for (;;) {
    const auto result = reader.Next(body, problem);
    if (result == unixcli::lsp::MessageReader::Result::kEnd) break;
    if (result == unixcli::lsp::MessageReader::Result::kBadFrame) {
      Expect(Parsed(server.BadFrame(problem)).size() == 1);
      continue;
    }
    const Json request = Json::parse(body, nullptr, false);
    const bool isRequest =
        request.is_object() && request.contains("id") && request.contains("method");
    size_t answers = 0;
    for (const Json& reply : Parsed(server.Handle(body))) answers += reply.contains("id");
    if (isRequest) Expect(answers == 1);
    if (server.exited()) break;
  }
}

void AsDocument(const uint8_t* data, size_t size) {
  // The client's JSON carries UTF-8 only: the bytes are made so first.
  const std::string text = Json(std::string(reinterpret_cast<const char*>(data), size))
                               .dump(-1, ' ', false, Json::error_handler_t::replace);
  Server server;
  Initialize(server);
  const std::string uri = "file:///f.txt";
  const Json open = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", Json::parse(text)}}}}}};
  const std::vector<Json> published = Parsed(server.Handle(open.dump()));
  Expect(published.size() == 1);
  size_t lines = 1;
  for (char c : Json::parse(text).get<std::string>()) lines += c == '\n';
  // A lone CR ends a line too: the count is only an upper bound then.
  for (char c : Json::parse(text).get<std::string>()) lines += c == '\r';
  CheckRanges(published[0], lines);
  // One question an input, which its last byte chooses, at the place the
  // byte before it gives: each input costs one reply, not six.
  const char* methods[] = {"textDocument/completion",     "textDocument/hover",
                           "textDocument/definition",     "textDocument/references",
                           "textDocument/documentSymbol", "textDocument/foldingRange"};
  const size_t i = size > 0 ? data[size - 1] % 6 : 0;
  const uint8_t b = size > 1 ? data[size - 2] : 0;
  const Json request = {{"jsonrpc", "2.0"},
                        {"id", int(i) + 1},
                        {"method", methods[i]},
                        {"params",
                         {{"textDocument", {{"uri", uri}}},
                          {"position", {{"line", b % 8}, {"character", b / 8}}},
                          {"context", {{"includeDeclaration", true}}}}}};
  const std::vector<Json> replies = Parsed(server.Handle(request.dump()));
  Expect(replies.size() == 1 && replies[0]["id"] == int(i) + 1 && replies[0].contains("result"));
  CheckRanges(replies[0]["result"], lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AsStream(data, size);
  AsDocument(data, size);
  return 0;
}
