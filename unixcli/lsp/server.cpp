/*
 * Turns one JSON-RPC message into the list of messages to send back. Handle checks the envelope
 * and passes the method to Request or Notification, depending on whether there is an id; document
 * requests go on through a table of methods. Answers gather in out_, which is emptied when a
 * message comes in and moved out at the end. Handlers lean on the JSON library to throw on a
 * missing or mistyped parameter, and Handle turns that into an error reply. The lifecycle state
 * decides what is accepted, so initialize must come first.
 */
#include "unixcli/lsp/server.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

// Notification counts on this value: it takes the text of a change as the whole document, not as
// an edit.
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

// A row of the dispatch table. The answer writes just the result's JSON, since DocumentRequest has
// opened the reply and closes it afterwards.
struct DocumentMethod {
  std::string_view name;
  bool atPosition;       // the request names a position
  bool answersWithList;  // else with null, when the document is not open
  void (*answer)(JsonText& out, const DocumentQuestion&);
};

// Names are matched exactly. A row here makes the server answer a method, but Capabilities is a
// separate list and has to announce it too.
const DocumentMethod kDocumentMethods[] = {
    {"textDocument/completion", true, true,
     [](JsonText& out, const DocumentQuestion& q) {
       Completion(out, q.document, q.at, q.snippets);
     }},
    {"textDocument/hover", true, false,
     [](JsonText& out, const DocumentQuestion& q) { Hover(out, q.document, q.at); }},
    {"textDocument/definition", true, false,
     [](JsonText& out, const DocumentQuestion& q) { Definition(out, q.document, q.uri, q.at); }},
    {"textDocument/references", true, true,
     [](JsonText& out, const DocumentQuestion& q) {
       const auto context = q.params.find("context");
       const bool withDefinition =
           context != q.params.end() && context->value("includeDeclaration", false);
       References(out, q.document, q.uri, q.at, withDefinition);
     }},
    {"textDocument/documentSymbol", false, true,
     [](JsonText& out, const DocumentQuestion& q) { DocumentSymbols(out, q.document); }},
    {"textDocument/foldingRange", false, true,
     [](JsonText& out, const DocumentQuestion& q) { FoldingRanges(out, q.document); }},
};

// Null passes, so a message with a null id is still a request and gets its reply. Fractions,
// booleans, arrays and objects do not pass.
bool IsValidId(const Json& id) {
  return id.is_string() || id.is_number_integer() || id.is_number_unsigned() || id.is_null();
}

Position PositionOf(const Json& position) {
  return {position.at("line").get<int64_t>(), position.at("character").get<int64_t>()};
}

// The result of initialize, the same for every client.
const std::string& Capabilities() {
  static const std::string text =
      Json{{"capabilities",
            {{"positionEncoding", "utf-16"},
             {"textDocumentSync", {{"openClose", true}, {"change", kFullSync}}},
             {"completionProvider", {{"triggerCharacters", {"{"}}, {"resolveProvider", false}}},
             {"hoverProvider", true},
             {"definitionProvider", true},
             {"referencesProvider", true},
             {"documentSymbolProvider", true},
             {"foldingRangeProvider", true}}},
           {"serverInfo", {{"name", "kl"}, {"version", "1.0"}}}}
          .dump();
  return text;
}

// A reply up to its result, which comes last.
void StartReply(JsonText& json, const Json& id) {
  json.Raw(R"({"id":)");
  json.Value(id);
  json.Raw(R"(,"jsonrpc":"2.0","result":)");
}

}  // namespace

void Server::Reply(const Json& id, std::string_view result) {
  JsonText json(out_.emplace_back());
  StartReply(json, id);
  json.Raw(result);
  json.Raw("}");
}

void Server::Fail(const Json& id, int code, std::string_view message) {
  JsonText json(out_.emplace_back());
  json.Raw(R"({"error":{"code":)");
  json.Number(code);
  json.Raw(R"(,"message":)");
  json.String(message);
  json.Raw(R"(},"id":)");
  json.Value(id);
  json.Raw(R"(,"jsonrpc":"2.0"})");
}

std::vector<std::string> Server::BadFrame(std::string_view problem) {
  out_.clear();
  Fail(nullptr, kParseError, "cannot read the message: " + std::string(problem));
  return std::move(out_);
}

std::vector<std::string> Server::Handle(std::string message) {
  out_.clear();
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  const Json parsed = Json::parse(message, nullptr, false);
  message = std::string();  // a long document is held once, not twice
  static const Json kNull;
  if (parsed.is_discarded()) {
    Fail(kNull, kParseError, "the message is not JSON");
    return std::move(out_);
  }
  const auto idField = parsed.is_object() ? parsed.find("id") : parsed.end();
  // Points into parsed and stays null when the field is absent, which marks a notification. An id
  // of a wrong type is told apart by validId: the error for an id of {} carries a null id.
  const Json* id = idField != parsed.end() ? &*idField : nullptr;
  const bool validId = id && IsValidId(*id);
  const Json& answerId = validId ? *id : kNull;
  const auto version = parsed.is_object() ? parsed.find("jsonrpc") : parsed.end();
  // The end check comes first, as the later parts read through version; for a non-object such as
  // [1, 2] it is the end.
  if (version == parsed.end() || !version->is_string() ||
      version->get_ref<const std::string&>() != "2.0" || (id && !validId)) {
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
  const std::string& name = method->get_ref<const std::string&>();
  // A failed request gets one error reply, while a failed notification is dropped in silence, as
  // it has no id to answer.
  try {
    if (id) Request(name, *id, p);
    else Notification(name, p);
  } catch (const Json::exception& e) {
    out_.clear();  // nothing of an answer cut short
    if (id) Fail(*id, kInvalidParams, std::string("bad parameters: ") + e.what());
  } catch (const std::bad_alloc&) {
    out_.clear();
    if (id) Fail(*id, kInternalError, "out of memory");
  }
  return std::move(out_);
}

void Server::Request(const std::string& method, const Json& id, const Json& params) {
  if (state_ == State::kStarting && method != "initialize")
    return Fail(id, kServerNotInitialized, "the server is not initialized");
  // After shutdown this refuses every request, a new initialize among them.
  if (state_ == State::kShutDown) return Fail(id, kInvalidRequest, "the server is shut down");
  if (method == "initialize") {
    if (state_ != State::kStarting) return Fail(id, kInvalidRequest, "initialized already");
    // This may throw on bad parameters; the state changes only afterwards, so the client can try
    // again.
    Initialize(params);
    state_ = State::kRunning;
    return Reply(id, Capabilities());
  }
  if (method == "shutdown") {
    state_ = State::kShutDown;
    shutDown_ = true;
    return Reply(id, "null");
  }
  if (!DocumentRequest(method, id, params)) Fail(id, kMethodNotFound, "no method " + method);
}

void Server::Notification(const std::string& method, const Json& params) {
  // Handled before the state check, so exit works before initialize and after shutdown alike.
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
    // back() below needs at least one change; without any, the document stays as it was.
    if (!changes.is_array() || changes.empty()) return;
    // Full sync: the last change holds the whole text.
    return Publish(uri,
                   documents_.Open(uri, changes.back().at("text").get_ref<const std::string&>(),
                                   params.at("textDocument").value("version", int64_t(0))));
  }
  if (method == "textDocument/didClose") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.Close(uri);
    // The document is closed by now, so the message is written by hand; its empty list clears what
    // the client still shows.
    JsonText json(out_.emplace_back());
    json.Raw(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
             R"("params":{"diagnostics":[],"uri":)");
    json.String(uri);
    json.Raw("}}");
  }
}

void Server::Initialize(const Json& params) {
  const Json capabilities = params.value("capabilities", Json::object());
  // A step missing on the path gives false; a flag that is not a boolean throws.
  snippets_ =
      capabilities.is_object() &&
      capabilities.value(
          Json::json_pointer("/textDocument/completion/completionItem/snippetSupport"), false);
}

bool Server::DocumentRequest(const std::string& method, const Json& id, const Json& params) {
  const auto found = std::find_if(std::begin(kDocumentMethods), std::end(kDocumentMethods),
                                  [&](const DocumentMethod& m) { return m.name == method; });
  if (found == std::end(kDocumentMethods)) return false;
  // Parameters are read before the lookup, so a malformed position is an error even when the
  // document is not open.
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const Position at = found->atPosition ? PositionOf(params.at("position")) : Position{};
  const Document* document = documents_.Find(uri);
  if (!document) {
    Reply(id, found->answersWithList ? "[]" : "null");
    return true;
  }
  // json writes into the new last element of out_, so nothing may be added to out_ until the reply
  // is closed. If the answer throws midway, Handle discards the half-written text.
  JsonText json(out_.emplace_back());
  StartReply(json, id);
  found->answer(json, {*document, uri, at, params, snippets_});
  json.Raw("}");
  return true;
}

void Server::Publish(const std::string& uri, const Document& document) {
  out_.push_back(PublishDiagnostics(document, uri));
}

}  // namespace unixcli::lsp
