/*
 * Answers a hover by cutting the brace code around the cursor out of its line, explaining it and
 * writing the text with the code's range as JSON. Wherever a step finds no code or no explanation,
 * the answer is null.
 */
#include <algorithm>

#include "compiler/scanner.h"
#include "unixcli/diagnostics.h"
#include "unixcli/lsp/code_catalogue.h"
#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = char(compiler::FoldLetter(uint8_t(c)));
  return folded;
}

// What a code is, a line or more; empty when it is none.
std::string Explain(std::string_view code) {
  // Folding makes the two comparisons below ignore case; both codes are answered before the path
  // that needs exactly one compiled word.
  const std::string folded = Folded(code);
  if (folded == "{:}") return "{:}, a comment to the next \"~\"; it compiles to nothing";
  if (folded == "{DESCRIPTION}")
    return "{DESCRIPTION}, at the start of the source: the text behind it, up to \"~\" or the "
           "line end, is the macro's description (at most 39 characters)";
  bool unknown = false;
  const std::vector<macro::Word> words = CompileCode(code, unknown);
  if (unknown) return Utf8OfCp437(code) + ", an unknown code: kl compiles it as its text";
  // A title belongs to one word; for none or several the empty text becomes null in Hover.
  if (words.size() != 1) return {};
  std::string text = WordTitle(words[0]) + "\n";
  if (const macro::CommandInfo* command = macro::FindCommand(words[0]))
    text += CommandDetails(*command);
  return text;
}

}  // namespace

void Hover(JsonText& out, const Document& document, Position at) {
  const std::string_view line = document.text.Line(size_t(std::max<int64_t>(at.line, 0)));
  const size_t column = size_t(std::max<int64_t>(at.character, 0));
  if (column >= line.size()) return out.Raw("null");
  // The code around the cursor: its "{" at or before it, its "}" at or after.
  const size_t brace = line.rfind('{', column);
  if (brace == std::string_view::npos) return out.Raw("null");
  const size_t close = line.find('}', brace + 1);
  // In "a{HOME}b" the braces are at 1 and 6: column 6 still hits the code, column 7 finds the same
  // "{" but a "}" behind the cursor. The last test allows at most kMaxToken bytes between the
  // braces.
  if (close == std::string_view::npos || close < column ||
      close - brace > size_t(compiler::kMaxToken) + 1)
    return out.Raw("null");
  const std::string_view code = line.substr(brace, close - brace + 1);
  const std::string text = Explain(code);
  if (text.empty()) return out.Raw("null");
  const size_t lineStart = document.text.OffsetOf({at.line, 0});
  out.Raw(R"({"contents":{"kind":"plaintext","value":)");
  out.String(text);
  out.Raw(R"(},"range":)");
  out.Range(document.text, {lineStart + brace, code.size()});
  out.Raw("}");
}

}  // namespace unixcli::lsp
