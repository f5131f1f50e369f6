/*
 * Answers a completion request with a JSON list of the codes that fit what is typed before the
 * cursor. Completion takes the text from the nearest "{" to the cursor and compares it, ignoring
 * case, with CodeNames() and kGenericForms. The text of each item up to its range is built once
 * and cached; a request adds only the range and the closing braces. Cached heads are found by
 * index, so they have to stay in the order of the lists they were made from.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

#include "compiler/scanner.h"
#include "unixcli/lsp/code_catalogue.h"
#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

// CompletionItemKind and InsertTextFormat of the protocol.
constexpr int kVariableKind = 6, kKeywordKind = 14, kSnippetKind = 15, kConstantKind = 21;
constexpr int kPlainText = 1, kSnippet = 2;

// The generic forms: the label (the text too, for a client without snippets),
// the snippet and a line on the form.
struct GenericForm {
  // Also what the typed text is compared with.
  const char* label;
  // In snippet syntax "${1:A}" is a field to fill in that starts out as A, so the first form
  // inserts "{ALT A}" with the A selected.
  const char* snippet;
  const char* detail;
};
constexpr GenericForm kGenericForms[] = {
    {"{ALT }", "{ALT ${1:A}}", "{ALT c}: Alt with the character c"},
    {"{KEY MACRO }", "{KEY MACRO ${1:1}}", "{KEY MACRO n}: key macro n, 1 to 254"},
    {"{VAR }", "{VAR ${1:0}}", "{VAR n}: the contents of variable n, 0 to 9"},
    {"{KEY CMD }", "{KEY CMD ${1:1}}", "{KEY CMD n}: WordPerfect key n, 1 to 254"},
    {"{MACRO CMD }", "{MACRO CMD ${1:1}}", "{MACRO CMD n}: macro command n, 1 to 254"},
};

bool StartsWithFolded(std::string_view name, std::string_view typed) {
  if (typed.size() > name.size()) return false;
  // The casts matter: toupper is undefined for negative values, which bytes above 127 would give
  // where char is signed.
  for (size_t i = 0; i < typed.size(); ++i)
    if (std::toupper(uint8_t(name[i])) != std::toupper(uint8_t(typed[i]))) return false;
  return true;
}

int KindOf(macro::Word word) {
  if (macro::HighByte(word) == macro::kCommandClass) return kKeywordKind;
  if (macro::HighByte(word) == macro::kVariableClass) return kVariableKind;
  return kConstantKind;
}

std::string DetailOf(macro::Word word) {
  // Prefers the command's help; a word that is no command, or a command without help, falls back
  // to its title.
  if (const macro::CommandInfo* command = macro::FindCommand(word))
    if (!command->help.empty()) return std::string(command->help);
  return WordTitle(word);
}

// An item's text up to its range, the same for every request.
std::string ItemHead(std::string_view label, int kind, std::string_view detail,
                     const std::string* documentation, int format, std::string_view newText) {
  std::string head;
  JsonText json(head);
  json.Raw(R"({"detail":)");
  json.String(detail);
  // A null pointer leaves the key out altogether.
  if (documentation) {
    json.Raw(R"(,"documentation":)");
    json.String(*documentation);
  }
  json.Raw(R"(,"insertTextFormat":)");
  json.Number(format);
  json.Raw(R"(,"kind":)");
  json.Number(kind);
  json.Raw(R"(,"label":)");
  json.String(label);
  json.Raw(R"(,"textEdit":{"newText":)");
  json.String(newText);
  // Ends in the middle of the JSON, with the item and its textEdit still open. The tail made in
  // Completion has to supply the range and both closing braces.
  json.Raw(R"(,"range":)");
  return head;
}

// The heads of the items of CodeNames(), in its order.
const std::vector<std::string>& CodeItemHeads() {
  // Made on the first request and reused, so later ones need not build or escape these strings
  // again.
  static const std::vector<std::string> heads = [] {
    std::vector<std::string> made;
    for (const CodeName& code : CodeNames()) {
      const macro::CommandInfo* command = macro::FindCommand(code.word);
      const std::string documentation = command ? CommandDetails(*command) : std::string();
      made.push_back(ItemHead(code.name, KindOf(code.word), DetailOf(code.word),
                              command ? &documentation : nullptr, kPlainText, code.name));
    }
    return made;
  }();
  return heads;
}

// The heads of the items of kGenericForms, for a client with snippets and without.
const std::vector<std::string>& GenericItemHeads(bool snippets) {
  // Indexed by the flag: 0 holds the heads with plain labels, 1 those with snippets.
  static const auto heads = [] {
    std::array<std::vector<std::string>, 2> made;
    for (const bool withSnippets : {false, true})
      for (const GenericForm& form : kGenericForms)
        made[withSnippets].push_back(ItemHead(form.label, kSnippetKind, form.detail, nullptr,
                                              withSnippets ? kSnippet : kPlainText,
                                              withSnippets ? form.snippet : form.label));
    return made;
  }();
  return heads[snippets];
}

}  // namespace

void Completion(JsonText& out, const Document& document, Position at, bool snippets) {
  // A negative line or column counts as 0, and a column past the end of the line as its end, so
  // the substr calls below stay in range.
  const int64_t lineNumber = std::max<int64_t>(at.line, 0);
  const std::string_view line = document.text.Line(size_t(lineNumber));
  const size_t column = std::min(size_t(std::max<int64_t>(at.character, 0)), line.size());
  // Searches only before the cursor and takes the nearest brace: in "{IF}{EL" with the cursor at
  // 7, the brace is at 4 and the typed text is "{EL".
  const size_t brace = line.substr(0, column).rfind('{');
  const std::string_view typed =
      brace == std::string_view::npos ? std::string_view() : line.substr(brace, column - brace);
  out.Raw(R"({"isIncomplete":false,"items":[)");
  // Only inside a code still open: no "}" or "~" since its "{", and short.
  if (typed.empty() || typed.find_first_of("}~") != std::string_view::npos ||
      typed.size() > size_t(compiler::kMaxToken) + 1) {
    // The list is closed even when nothing is offered, so the answer is still complete JSON.
    out.Raw("]}");
    return;
  }
  // Every item ends with the same range.
  std::string tail;
  // The range starts at the brace itself, because each new text brings its own "{"; starting
  // behind it would double the brace.
  AppendRange(tail, {lineNumber, int64_t(brace)}, {lineNumber, int64_t(column)});
  tail += "}}";
  bool first = true;
  auto add = [&](const std::string& head) {
    if (!first) out.Raw(",");
    first = false;
    out.Raw(head);
    out.Raw(tail);
  };
  const std::vector<CodeName>& codes = CodeNames();
  for (size_t i = 0; i < codes.size(); ++i)
    if (StartsWithFolded(codes[i].name, typed)) add(CodeItemHeads()[i]);
  // Typing "{va" offers "{VAR }", but "{VAR 3" no longer does, as the label has "}" where the 3
  // stands.
  for (size_t i = 0; i < std::size(kGenericForms); ++i)
    if (StartsWithFolded(kGenericForms[i].label, typed)) add(GenericItemHeads(snippets)[i]);
  out.Raw("]}");
}

}  // namespace unixcli::lsp
