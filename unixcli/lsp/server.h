#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "unixcli/lsp/documents.h"

namespace unixcli::lsp {

// JSON-RPC error codes.
enum ErrorCode {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
};

// The language server's state between messages: the lifecycle and the
// open documents. Each message in gives the messages to send back.
class Server {
 public:
  std::vector<std::string> Handle(std::string message);
  // A message that could not be framed.
  std::vector<std::string> BadFrame(std::string_view problem);

  // After "exit": the process ends, 0 when "shutdown" came first, else 1.
  bool exited() const { return exited_; }
  int exitStatus() const { return shutDown_ ? 0 : 1; }

 private:
  using Json = nlohmann::json;
  enum class State { kStarting, kRunning, kShutDown };

  void Request(const std::string& method, const Json& id, const Json& params);
  void Notification(const std::string& method, const Json& params);
  void Initialize(const Json& params);
  // Answers a request about a document; false for a method unknown.
  bool DocumentRequest(const std::string& method, const Json& id, const Json& params);
  void Publish(const std::string& uri, const Document& document);

  // Replies with the result's JSON text, or fails with the message.
  void Reply(const Json& id, std::string_view result);
  void Fail(const Json& id, int code, std::string_view message);

  State state_ = State::kStarting;
  bool shutDown_ = false;
  bool exited_ = false;
  bool snippets_ = false;
  DocumentStore documents_;
  std::vector<std::string> out_;
};

}  // namespace unixcli::lsp
