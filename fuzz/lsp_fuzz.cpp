// Any bytes at the language server: as the stream a client writes (framing,
// JSON-RPC, the lifecycle), and, unless they frame messages, as a document
// opened in it and asked about at places the bytes choose. It never crashes,
// answers every request once, sends only JSON, and places every range
// inside the document. Messages are read without being built
// (json_shape.h); the reader of the stream and the server of the documents
// are kept between inputs, and the server closes each document again.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/json_shape.h"
#include "unixcli/lsp/framing.h"
#include "unixcli/lsp/json_text.h"
#include "unixcli/lsp/server.h"

namespace {

using unixcli::lsp::Server;

void Expect(bool condition) {
  if (!condition) std::abort();
}

// The input, in pieces as a pipe gives them.
class BytesSource : public unixcli::lsp::ByteSource {
 public:
  void Reset(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    at_ = 0;
  }
  size_t Read(char* buffer, size_t count) override {
    const size_t n = std::min({count, size_ - at_, size_t(97)});
    std::copy_n(data_ + at_, n, buffer);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t at_ = 0;
};

fuzzing::JsonShape ShapeOf(const std::string& text, uint64_t lineBound = UINT64_MAX) {
  static fuzzing::JsonShapeReader reader;  // its room kept
  return reader.Read(text, lineBound);
}

// Each reply is a JSON object with every "line" below lineBound; the number
// of them that answer.
size_t Answers(const std::vector<std::string>& replies, uint64_t lineBound = UINT64_MAX) {
  size_t answers = 0;
  for (const std::string& reply : replies) {
    const fuzzing::JsonShape shape = ShapeOf(reply, lineBound);
    Expect(shape.object && !shape.lineOutside);
    answers += shape.hasId;
  }
  return answers;
}

void Initialize(Server& server) {
  Expect(Answers(server.Handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})")) ==
         1);
}

void AsStream(const uint8_t* data, size_t size) {
  // The reader is kept, its room with it; each input starts it again.
  static BytesSource source;
  static unixcli::lsp::MessageReader frames(source);
  source.Reset(data, size);
  frames.Restart();
  Server server;
  if (size > 0 && data[0] % 2 == 0) Initialize(server);
  std::string body, problem;
  for (;;) {
    const auto result = frames.Next(body, problem);
    if (result == unixcli::lsp::MessageReader::Result::kEnd) break;
    if (result == unixcli::lsp::MessageReader::Result::kBadFrame) {
      const std::vector<std::string> replies = server.BadFrame(problem);
      Expect(replies.size() == 1 && Answers(replies) == 1);
      continue;
    }
    const fuzzing::JsonShape request = ShapeOf(body);
    const size_t answers = Answers(server.Handle(body));
    if (request.object && request.hasId && request.hasMethod) Expect(answers == 1);
    if (server.exited()) break;
  }
}

// The server of the documents: initialized once, without a document open
// between inputs, so that each input frees what it takes (else libFuzzer
// would run it again to look for a leak).
Server& DocumentServer() {
  static Server server;
  static const bool initialized = (Initialize(server), true);
  (void)initialized;
  return server;
}

void AsDocument(const uint8_t* data, size_t size) {
  // The client's JSON carries UTF-8 only: the bytes are made so as they are
  // written into the message. The line ends stay as they were.
  std::string open = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                     R"({"uri":"file:///f.txt","version":1,"text":)";
  open.reserve(open.size() + size + size / 4 + 8);
  unixcli::lsp::JsonText(open).String(std::string_view(reinterpret_cast<const char*>(data), size));
  open += "}}}";
  // A lone CR ends a line too: the count is only an upper bound then.
  const size_t lines =
      1 + size_t(std::count(data, data + size, '\n')) + size_t(std::count(data, data + size, '\r'));
  Server& server = DocumentServer();
  const std::vector<std::string> published = server.Handle(std::move(open));
  Expect(published.size() == 1 && Answers(published, lines) == 0);
  // One question an input, which its last byte chooses, at the place the
  // byte before it gives: each input costs one reply, not six.
  const char* methods[] = {"textDocument/completion",     "textDocument/hover",
                           "textDocument/definition",     "textDocument/references",
                           "textDocument/documentSymbol", "textDocument/foldingRange"};
  const size_t i = size > 0 ? data[size - 1] % 6 : 0;
  const uint8_t b = size > 1 ? data[size - 2] : 0;
  char request[320];
  std::snprintf(request, sizeof request,
                R"({"jsonrpc":"2.0","id":%zu,"method":"%s","params":{"textDocument":)"
                R"({"uri":"file:///f.txt"},"position":{"line":%d,"character":%d},)"
                R"("context":{"includeDeclaration":true}}})",
                i + 1, methods[i], b % 8, b / 8);
  const std::vector<std::string> replies = server.Handle(request);
  Expect(replies.size() == 1 && Answers(replies, lines) == 1);
  const fuzzing::JsonShape reply = ShapeOf(replies[0]);
  Expect(reply.idIsInteger && reply.id == int64_t(i) + 1 && reply.hasResult);
  const std::vector<std::string> closed =
      server.Handle(R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":)"
                    R"({"uri":"file:///f.txt"}}})");
  Expect(closed.size() == 1 && Answers(closed) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AsStream(data, size);
  // An input that frames messages is for the stream: as a document it would
  // cost a compile that the unframed inputs give as well.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.find("Content-Length") == std::string_view::npos) AsDocument(data, size);
  return 0;
}
