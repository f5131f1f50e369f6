/*
 * Tests the server through its public interface: JSON text goes into Handle, and the replies are
 * parsed and compared. Session plays the client and numbers its requests; its Open and At work on
 * the one document at kUri, so a test usually calls Start, then Open, then asks about positions in
 * that text. Lines and characters count from 0, characters in UTF-16 units, and the expected
 * ranges are tied to the exact texts, so a change to a text moves them. No descriptors or framing
 * are involved.
 */
#include "unixcli/lsp/server.h"

#include <gtest/gtest.h>

#include "macro/commands.h"

namespace unixcli::lsp {
namespace {

using Json = nlohmann::json;

constexpr const char* kUri = "file:///tmp/m.txt";

// A client's side of a conversation with the server.
class Session {
 public:
  // The messages the server sends back, parsed.
  std::vector<Json> Send(const Json& message) { return SendText(message.dump()); }
  // Takes raw text, so broken messages can be sent too. A reply that is not JSON makes the parse
  // throw, which fails the test.
  std::vector<Json> SendText(const std::string& text) {
    std::vector<Json> replies;
    for (const std::string& reply : server.Handle(text)) replies.push_back(Json::parse(reply));
    return replies;
  }
  // Gives a null value unless exactly one message came back.
  Json Request(const std::string& method, Json params) {
    const std::vector<Json> replies = Send(
        {{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", std::move(params)}});
    return replies.size() == 1 ? replies[0] : Json();
  }
  // Sends no id, so what comes back is not a reply but messages the server sends of its own
  // accord, such as diagnostics.
  std::vector<Json> Notify(const std::string& method, Json params) {
    return Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  // initialize moves the server to its running state; initialized is sent as a client would,
  // though the server does nothing on it. snippets decides whether completion may answer with
  // placeholders.
  void Start(bool snippets = true) {
    Request("initialize",
            {{"capabilities",
              {{"textDocument",
                {{"completion", {{"completionItem", {{"snippetSupport", snippets}}}}}}}}}});
    Notify("initialized", Json::object());
  }
  // The diagnostics published for the text.
  Json Open(const std::string& text) {
    const std::vector<Json> sent =
        Notify("textDocument/didOpen",
               {{"textDocument",
                 {{"uri", kUri}, {"languageId", "wpmacro"}, {"version", 1}, {"text", text}}}});
    return sent.size() == 1 ? sent[0]["params"]["diagnostics"] : Json();
  }
  Json At(const std::string& method, int line, int character, Json more = Json::object()) {
    more["textDocument"] = {{"uri", kUri}};
    more["position"] = {{"line", line}, {"character", character}};
    return Request(method, std::move(more));
  }

  Server server;

 private:
  int id_ = 0;
};

// A range within one line, its end exclusive: {FOO} right after {HOME} is from 6 to 11.
Json RangeJson(int line, int from, int to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", line}, {"character", to}}}};
}

TEST(ServerTest, LifecycleAndBadMessagesGetTheirErrors) {
  Session s;
  // Gives 0, which is none of the error codes, unless the one reply is an error.
  auto errorOf = [](const std::vector<Json>& replies) {
    return replies.size() == 1 && replies[0].contains("error")
               ? replies[0]["error"]["code"].get<int>()
               : 0;
  };
  EXPECT_EQ(s.Request("textDocument/hover", Json::object())["error"]["code"],
            kServerNotInitialized);
  EXPECT_TRUE(
      s.Notify("textDocument/didOpen", Json::object()).empty());  // dropped before initialize
  s.Start();
  // The cases share one running session, so none may change its state. The two malformed shutdown
  // messages are turned down before their method is looked at; had one got through, the later
  // cases that expect kMethodNotFound would get kInvalidRequest instead.
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"not JSON", "{\"jsonrpc\": \"2.0\", \"id\": 1, ", kParseError},
      {"not an object", "[1, 2]", kInvalidRequest},
      {"no version", R"({"id": 1, "method": "shutdown"})", kInvalidRequest},
      {"an id that is an object", R"({"jsonrpc": "2.0", "id": {}, "method": "shutdown"})",
       kInvalidRequest},
      {"a method that is no string", R"({"jsonrpc": "2.0", "id": 1, "method": 5})",
       kInvalidRequest},
      {"an unknown method", R"({"jsonrpc": "2.0", "id": 1, "method": "workspace/symbol"})",
       kMethodNotFound},
      {"a document method unknown", R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/rename",
        "params": {"textDocument": {"uri": "x"}}})",
       kMethodNotFound},
      {"parameters missing", R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover"})",
       kInvalidParams},
      {"a position that is no number",
       R"({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover",
        "params": {"textDocument": {"uri": "x"}, "position": {"line": "a", "character": 0}}})",
       kInvalidParams},
      {"a second initialize",
       R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {}})", kInvalidRequest},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(s.SendText(c.text)), c.code) << c.what;
  // Unknown notifications and responses to the server pass without a word.
  EXPECT_TRUE(s.Notify("$/cancelRequest", {{"id", 1}}).empty());
  EXPECT_TRUE(s.SendText(R"({"jsonrpc": "2.0", "id": 7, "result": null})").empty());
  EXPECT_TRUE(s.Request("shutdown", nullptr)["result"].is_null());
  EXPECT_EQ(s.Request("textDocument/hover", Json::object())["error"]["code"], kInvalidRequest);
  // shutdown only changes the state; it takes exit to end the server.
  EXPECT_FALSE(s.server.exited());
  s.Notify("exit", nullptr);
  EXPECT_TRUE(s.server.exited());
  EXPECT_EQ(s.server.exitStatus(), 0);

  Session early;
  early.Start();
  early.Notify("exit", nullptr);
  EXPECT_TRUE(early.server.exited());
  EXPECT_EQ(early.server.exitStatus(), 1);  // without shutdown
}

TEST(ServerTest, DiagnosticsAtTheirRangesWithNotesAndClearedWhenMended) {
  Session s;
  s.Start();
  const Json diagnostics =
      s.Open("{HOME}{FOO}\n\xE2\x98\x83{WHILE}1~\n  {IF}x~{END WHILE}\n{GO}nowhere~\n");
  ASSERT_EQ(diagnostics.size(), 4u) << diagnostics.dump(1);
  const struct {
    Json range;
    int severity;
    const char* message;
  } expected[] = {
      {RangeJson(0, 6, 11), 2, "unknown code {FOO}"},
      {RangeJson(1, 0, 1), 1, "a character that code page 437 lacks"},
      {RangeJson(2, 2, 6), 2, "{IF} without {END IF}"},  // with a note at the outer end
      {RangeJson(3, 0, 4), 2, "label \"nowhere\" is defined by no {LABEL}"},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(diagnostics[i]["range"], expected[i].range) << i;
    EXPECT_EQ(diagnostics[i]["severity"], expected[i].severity) << i;
    EXPECT_EQ(diagnostics[i]["message"], expected[i].message) << i;
  }
  const Json& related = diagnostics[2]["relatedInformation"];
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0]["location"]["range"], RangeJson(2, 8, 19));
  EXPECT_EQ(related[0]["location"]["uri"], kUri);
  EXPECT_EQ(related[0]["message"], "{END WHILE} closes the outer {WHILE} here");

  // The new text replaces the old one whole, so the four problems are gone and an empty list goes
  // out with version 2.
  const std::vector<Json> mended =
      s.Notify("textDocument/didChange",
               {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                {"contentChanges", {{{"text", "{HOME}\n{WHILE}1~{END WHILE}\n"}}}}});
  ASSERT_EQ(mended.size(), 1u);
  EXPECT_EQ(mended[0]["params"]["version"], 2);
  EXPECT_TRUE(mended[0]["params"]["diagnostics"].empty());
  const std::vector<Json> closed =
      s.Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_TRUE(closed[0]["params"]["diagnostics"].empty());
  EXPECT_TRUE(s.At("textDocument/hover", 0, 1)["result"].is_null());  // closed
}

TEST(ServerTest, DiagnosticsKeepQuotesBackslashesAndControlsOfTheirTexts) {
  Session s;
  s.Start();
  // The quotes, the backslash and the control character need escaping in JSON. The uri is written
  // twice, for the document and inside the related note, and both must parse back to the same
  // string.
  const std::string uri = "file:///a \"b\"\\c\x01.txt";
  const std::vector<Json> sent = s.Notify(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri}, {"version", -7}, {"text", "{A\"\\\x02}\n{WHILE}1~{IF}x~{END WHILE}\n"}}}});
  ASSERT_EQ(sent.size(), 1u);
  const Json& params = sent[0]["params"];
  EXPECT_EQ(params["uri"], uri);
  EXPECT_EQ(params["version"], -7);
  ASSERT_EQ(params["diagnostics"].size(), 2u) << params.dump(1);
  EXPECT_EQ(params["diagnostics"][0]["message"], "unknown code {A\"\\\x02}");
  EXPECT_EQ(params["diagnostics"][1]["relatedInformation"][0]["location"]["uri"], uri);
}

TEST(ServerTest, AThousandDiagnosticsAtMostTheRestCounted) {
  Session s;
  s.Start();
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "{FOO}\xE2\x82\xAC\n";  // an unknown code, a euro sign
  const Json diagnostics = s.Open(text);
  // Two problems a line make 3000. The list stops at 1000 entries: 999 real ones and a last that
  // counts the other 3000 - 999 = 2001.
  ASSERT_EQ(diagnostics.size(), 1000u);
  EXPECT_EQ(diagnostics[998]["message"], "a character that code page 437 lacks");
  EXPECT_EQ(diagnostics[999]["message"], "2001 more problems not shown");
  // The 1500 lines are 0 to 1499, each ended by a newline, so the count stands at the empty end of
  // the text.
  EXPECT_EQ(diagnostics[999]["range"], RangeJson(1500, 0, 0));
}

TEST(ServerTest, CompletionOffersNamesInListingCaseAndGenericSnippets) {
  Session s;
  s.Start();
  s.Open("x{HO\n{va\n{END}} {\n");
  auto labels = [&](int line, int character) {
    std::map<std::string, Json> items;
    const Json reply = s.At("textDocument/completion", line, character);
    for (const Json& item : reply["result"]["items"]) items[item["label"]] = item;
    return items;
  };
  std::map<std::string, Json> home = labels(0, 4);
  ASSERT_TRUE(home.count("{Home}"));
  EXPECT_EQ(home.size(), 2u);  // {Home} and {Home-Home-Left}
  // The edit replaces what has been typed from the brace on: {HO at 1 to 4, not the x before it.
  EXPECT_EQ(home["{Home}"]["textEdit"]["range"], RangeJson(0, 1, 4));
  EXPECT_EQ(home["{Home}"]["textEdit"]["newText"], "{Home}");

  std::map<std::string, Json> var = labels(1, 3);
  ASSERT_TRUE(var.count("{VARIABLE}") && var.count("{VAR 9}") && var.count("{VAR }"));
  EXPECT_EQ(var["{VARIABLE}"]["detail"], macro::FindCommand(0xFC34)->help);
  EXPECT_NE(var["{VARIABLE}"]["documentation"].get<std::string>().find("1 argument"),
            std::string::npos);
  // Format 2 marks a snippet: the editor inserts {VAR 0} with the 0 selected to type over.
  EXPECT_EQ(var["{VAR }"]["insertTextFormat"], 2);
  EXPECT_EQ(var["{VAR }"]["textEdit"]["newText"], "{VAR ${1:0}}");

  EXPECT_EQ(labels(2, 4).size(), 5u);    // {End}, {End Field}, {END FOR}, ...
  EXPECT_EQ(labels(2, 6).size(), 0u);    // behind a closed code
  EXPECT_EQ(labels(0, 2).size(), 192u);  // every name and form, each once
  Session plain;
  plain.Start(false);
  plain.Open("{AL");
  const Json reply = plain.At("textDocument/completion", 0, 3);
  for (const Json& item : reply["result"]["items"])
    if (item["label"] == "{ALT }") {
      // A client without snippet support would insert a placeholder as plain text, so the bare
      // form is sent.
      EXPECT_EQ(item["textEdit"]["newText"], "{ALT }");
    }
}

TEST(ServerTest, HoverSaysWhatACodeIsAndTakes) {
  Session s;
  s.Start();
  // The codes start at these characters: {DESCRIPTION} 0, {if} 15, {VAR 1} 19, {Home} 27, {FOO}
  // 33, {ALT Q} 38, {CASE CALL} 45; the plain word starts at 57. The cases point inside these.
  s.Open("{DESCRIPTION}d~{if}{VAR 1}~{Home}{FOO}{ALT Q}{CASE CALL} plain\n");
  const struct {
    int character;
    std::vector<std::string> pieces;  // all in the hover's text; none: no hover
  } cases[] = {
      {16,
       {"{IF}, macro command 0xFC15", "{IF}expr~ ... [{ELSE} ...] {END IF}", "1 argument",
        "Opens a block that {END IF} closes."}},
      {21, {"{VAR 1}, macro variable 0xFF01"}},
      {30, {"{Home}, key 0x8008"}},
      {36, {"{FOO}, an unknown code"}},
      {41, {"{ALT Q}, Alt with Q"}},
      {50, {"{CASE CALL}", "then a list", "Every second argument of its list names a label."}},
      {3, {"the macro's description"}},
      {60, {}},
  };
  for (const auto& c : cases) {
    const Json hover = s.At("textDocument/hover", 0, c.character)["result"];
    if (c.pieces.empty()) {
      EXPECT_TRUE(hover.is_null()) << c.character;
      continue;
    }
    ASSERT_FALSE(hover.is_null()) << c.character;
    const std::string text = hover["contents"]["value"];
    for (const std::string& piece : c.pieces)
      EXPECT_NE(text.find(piece), std::string::npos) << text;
  }
  EXPECT_EQ(s.At("textDocument/hover", 0, 16)["result"]["range"], RangeJson(0, 15, 19));
}

TEST(ServerTest, LabelsLeadToTheirDefinitionsAndUses) {
  Session s;
  s.Start();
  s.Open(
      "{GO}Start~\n{CASE}{VAR 1}~a~start~b~other~~\n{LABEL}start~x\n{LABEL}other~{CALL}start~\n");
  const Json start = RangeJson(2, 0, 12), other = RangeJson(3, 0, 12);
  // The cursor may be on the code or on the label name, as 0:1 and 0:6 show. In the {CASE} line,
  // 18 and 26 fall inside label names, while 15 is the ~ behind the value a; 2:14 is the end of
  // its line, past the label.
  const struct {
    int line, character;
    Json range;  // null: no definition
  } cases[] = {
      {0, 1, start},  {0, 6, start}, {1, 18, start},   {1, 26, other},
      {3, 20, start}, {2, 9, start}, {2, 14, nullptr}, {1, 15, nullptr},
  };
  for (const auto& c : cases) {
    const Json found = s.At("textDocument/definition", c.line, c.character)["result"];
    if (c.range.is_null()) EXPECT_TRUE(found.is_null()) << c.line << ":" << c.character << found;
    else EXPECT_EQ(found["range"], c.range) << c.line << ":" << c.character;
  }
  // The uses are {GO}, {CASE} and {CALL}; the {LABEL} itself is the fourth when the declaration is
  // asked for. For {GO} the range takes in the name, for {CASE} the code alone.
  const Json uses = s.At("textDocument/references", 0, 6,
                         {{"context", {{"includeDeclaration", false}}}})["result"];
  ASSERT_EQ(uses.size(), 3u);
  EXPECT_EQ(uses[0]["range"], RangeJson(0, 0, 9));
  EXPECT_EQ(uses[1]["range"], RangeJson(1, 0, 6));
  EXPECT_EQ(
      s.At("textDocument/references", 0, 6, {{"context", {{"includeDeclaration", true}}}})["result"]
          .size(),
      4u);

  const Json symbols =
      s.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "start");
  EXPECT_EQ(symbols[1]["range"], other);
}

// Label names match as the checker compares them, code page 437's letters
// folded too: no warning, and the definition is found.
TEST(ServerTest, LabelsMatchWithTheirLettersFoldedAsTheCheckerFoldsThem) {
  Session s;
  s.Start();
  // Each literal is split before the e, since the hex escape would take that letter as another
  // digit.
  s.Open("{LABEL}gr\xC3\xB6\xC3\x9F"
         "e~\n{GO}GR\xC3\x96\xC3\x9F"
         "E~\n");
  const Json found = s.At("textDocument/definition", 1, 5)["result"];
  // {LABEL} is 7 characters and the name 5, though two of its letters take two bytes each, hence
  // 12.
  EXPECT_EQ(found["range"], RangeJson(0, 0, 12)) << found;
}

TEST(ServerTest, BlocksAndCommentsFold) {
  Session s;
  s.Start();
  s.Open("{IF}1~\n a\n {WHILE}1~\n  b\n {END WHILE}\n{END IF}\n"
         "{;}one\ntwo\n~{FOR}v~1~2~1~{END FOR}\n"
         "{:}kl's own\ncomment~{{:}\n~\n");  // the second is no comment: "{{" is a brace
  const Json folds =
      s.Request("textDocument/foldingRange", {{"textDocument", {{"uri", kUri}}}})["result"];
  const Json expected = Json::parse(R"([
    {"startLine": 0, "endLine": 4, "kind": "region"},
    {"startLine": 2, "endLine": 3, "kind": "region"},
    {"startLine": 6, "endLine": 8, "kind": "comment"},
    {"startLine": 9, "endLine": 10, "kind": "comment"}])");
  EXPECT_EQ(folds, expected);
}

}  // namespace
}  // namespace unixcli::lsp
