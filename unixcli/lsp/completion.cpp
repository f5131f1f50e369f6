#include <algorithm>
#include <cctype>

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
  const char* label;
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
  if (const macro::CommandInfo* command = macro::FindCommand(word))
    if (!command->help.empty()) return std::string(command->help);
  return WordTitle(word);
}

}  // namespace

Json Completion(const Document& document, Position at, bool snippets) {
  Json items = Json::array();
  const int64_t lineNumber = std::max<int64_t>(at.line, 0);
  const std::string_view line = document.text.Line(size_t(lineNumber));
  const size_t column = std::min(size_t(std::max<int64_t>(at.character, 0)), line.size());
  const size_t brace = line.substr(0, column).rfind('{');
  const std::string_view typed =
      brace == std::string_view::npos ? std::string_view() : line.substr(brace, column - brace);
  // Only inside a code still open: no "}" or "~" since its "{", and short.
  if (typed.empty() || typed.find_first_of("}~") != std::string_view::npos ||
      typed.size() > size_t(compiler::kMaxToken) + 1)
    return {{"isIncomplete", false}, {"items", items}};
  const Json range = {{"start", {{"line", lineNumber}, {"character", brace}}},
                      {"end", {{"line", lineNumber}, {"character", column}}}};
  for (const CodeName& code : CodeNames()) {
    if (!StartsWithFolded(code.name, typed)) continue;
    Json item = {{"label", code.name},
                 {"kind", KindOf(code.word)},
                 {"detail", DetailOf(code.word)},
                 {"insertTextFormat", kPlainText},
                 {"textEdit", {{"range", range}, {"newText", code.name}}}};
    if (const macro::CommandInfo* command = macro::FindCommand(code.word))
      item["documentation"] = CommandDetails(*command);
    items.push_back(std::move(item));
  }
  for (const GenericForm& form : kGenericForms) {
    if (!StartsWithFolded(form.label, typed)) continue;
    items.push_back(
        {{"label", form.label},
         {"kind", kSnippetKind},
         {"detail", form.detail},
         {"insertTextFormat", snippets ? kSnippet : kPlainText},
         {"textEdit", {{"range", range}, {"newText", snippets ? form.snippet : form.label}}}});
  }
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace unixcli::lsp
