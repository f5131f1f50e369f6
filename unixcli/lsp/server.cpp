#include "unixcli/lsp/server.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

constexpr int kFullSync = 1;

using Json = nlohmann::json;

// What a request about an open document brings to its answer.
struct DocumentQuestion {
  const Document& document;
  const std::string& uri;
  Position at;
  const Json& params;
  bool snippets;
};

struct DocumentMethod {
  std::string_view name;
  bool atPosition;       // the request names a position
  bool answersWithList;  // else with null, when the document is not open
  Json (*answer)(const DocumentQuestion&);
};

const DocumentMethod kDocumentMethods[] = {
    {"textDocument/completion", true, true,
     [](const DocumentQuestion& q) { return Completion(q.document, q.at, q.snippets); }},
    {"textDocument/hover", true, false,
     [](const DocumentQuestion& q) { return Hover(q.document, q.at); }},
    {"textDocument/definition", true, false,
     [](const DocumentQuestion& q) { return Definition(q.document, q.uri, q.at); }},
    {"textDocument/references", true, true,
     [](const DocumentQuestion& q) {
       const bool withDefinition =
           q.params.value("context", Json::object()).value("includeDeclaration", false);
       return References(q.document, q.uri, q.at, withDefinition);
     }},
    {"textDocument/documentSymbol", false, true,
     [](const DocumentQuestion& q) { return DocumentSymbols(q.document); }},
    {"textDocument/foldingRange", false, true,
     [](const DocumentQuestion& q) { return FoldingRanges(q.document); }},
};

bool IsValidId(const Json& id) {
  return id.is_string() || id.is_number_integer() || id.is_number_unsigned() || id.is_null();
}

}  // namespace

void Server::Send(const Json& message) {
  // Strings that are not UTF-8 cannot come from the client's JSON, nor from
  // the server; replacing keeps the message sendable whatever they hold.
  out_.push_back(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Server::Reply(const Json& id, Json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::Fail(const Json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

std::vector<std::string> Server::BadFrame(std::string_view problem) {
  out_.clear();
  Fail(nullptr, kParseError, "cannot read the message: " + std::string(problem));
  return std::move(out_);
}

std::vector<std::string> Server::Handle(std::string message) {
  out_.clear();
  const Json parsed = Json::parse(message, nullptr, false);
  message = std::string();  // a long document is held once, not twice
  if (parsed.is_discarded()) {
    Fail(nullptr, kParseError, "the message is not JSON");
    return std::move(out_);
  }
  const auto idField = parsed.is_object() ? parsed.find("id") : parsed.end();
  const Json* id = idField != parsed.end() ? &*idField : nullptr;
  const bool validId = id && IsValidId(*id);
  const Json answerId = validId ? *id : Json(nullptr);
  if (!parsed.is_object() || parsed.value("jsonrpc", Json()) != "2.0" || (id && !validId)) {
    Fail(answerId, kInvalidRequest, "not a JSON-RPC 2.0 request or notification");
    return std::move(out_);
  }
  const auto method = parsed.find("method");
  if (method == parsed.end()) return std::move(out_);  // a response to the server: none asked
  if (!method->is_string()) {
    if (id) Fail(answerId, kInvalidRequest, "the method is not a string");
    return std::move(out_);
  }
  static const Json kNoParams = Json::object();
  const auto params = parsed.find("params");
  const Json& p = params == parsed.end() ? kNoParams : *params;  // not a copy of a long text
  try {
    if (id) Request(method->get<std::string>(), *id, p);
    else Notification(method->get<std::string>(), p);
  } catch (const Json::exception& e) {
    if (id) Fail(*id, kInvalidParams, std::string("bad parameters: ") + e.what());
  } catch (const std::bad_alloc&) {
    if (id) Fail(*id, kInternalError, "out of memory");
  }
  return std::move(out_);
}

void Server::Request(const std::string& method, const Json& id, const Json& params) {
  if (state_ == State::kStarting && method != "initialize")
    return Fail(id, kServerNotInitialized, "the server is not initialized");
  if (state_ == State::kShutDown) return Fail(id, kInvalidRequest, "the server is shut down");
  if (method == "initialize") {
    if (state_ != State::kStarting) return Fail(id, kInvalidRequest, "initialized already");
    Json result = Initialize(params);
    state_ = State::kRunning;
    return Reply(id, std::move(result));
  }
  if (method == "shutdown") {
    state_ = State::kShutDown;
    shutDown_ = true;
    return Reply(id, nullptr);
  }
  Json result = DocumentRequest(method, params);
  if (result.is_discarded()) return Fail(id, kMethodNotFound, "no method " + method);
  Reply(id, std::move(result));
}

void Server::Notification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (state_ != State::kRunning) return;
  if (method == "textDocument/didOpen") {
    const Json& document = params.at("textDocument");
    const std::string uri = document.at("uri").get<std::string>();
    return Publish(uri, documents_.Open(uri, document.at("text").get_ref<const std::string&>(),
                                        document.value("version", int64_t(0))));
  }
  if (method == "textDocument/didChange") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Json& changes = params.at("contentChanges");
    if (!changes.is_array() || changes.empty()) return;
    // Full sync: the last change holds the whole text.
    return Publish(uri,
                   documents_.Open(uri, changes.back().at("text").get_ref<const std::string&>(),
                                   params.at("textDocument").value("version", int64_t(0))));
  }
  if (method == "textDocument/didClose") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.Close(uri);
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
  }
}

Server::Json Server::Initialize(const Json& params) {
  const Json capabilities = params.value("capabilities", Json::object());
  snippets_ =
      capabilities.is_object() &&
      capabilities.value(
          Json::json_pointer("/textDocument/completion/completionItem/snippetSupport"), false);
  return {{"capabilities",
           {{"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", kFullSync}}},
            {"completionProvider", {{"triggerCharacters", {"{"}}, {"resolveProvider", false}}},
            {"hoverProvider", true},
            {"definitionProvider", true},
            {"referencesProvider", true},
            {"documentSymbolProvider", true},
            {"foldingRangeProvider", true}}},
          {"serverInfo", {{"name", "kl"}, {"version", "1.0"}}}};
}

Server::Json Server::DocumentRequest(const std::string& method, const Json& params) {
  const auto found = std::find_if(std::begin(kDocumentMethods), std::end(kDocumentMethods),
                                  [&](const DocumentMethod& m) { return m.name == method; });
  if (found == std::end(kDocumentMethods)) return Json(Json::value_t::discarded);
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const Position at = found->atPosition ? PositionOf(params.at("position")) : Position{};
  const Document* document = documents_.Find(uri);
  if (!document) return found->answersWithList ? Json::array() : Json();
  return found->answer({*document, uri, at, params, snippets_});
}

void Server::Publish(const std::string& uri, const Document& document) {
  out_.push_back(PublishDiagnostics(document, uri));
}

}  // namespace unixcli::lsp
