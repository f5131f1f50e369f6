/*
 * Answers the label requests and the folding request from what the analysis stored with the
 * document. For definition and references, the cursor becomes a byte offset, the offset a mention,
 * and the mention's name a key that is compared with the other labels' keys. Symbols and folds
 * need no cursor and simply walk their lists. JSON is written by hand, with keys in order of name.
 */
#include <algorithm>

#include "checker/label_names.h"
#include "compiler/name_table.h"
#include "compiler/scanner.h"
#include "unixcli/diagnostics.h"
#include "unixcli/lsp/features.h"

namespace unixcli::lsp {
namespace {

constexpr size_t kNameReach = 512;    // bytes a label name may stand from its code
// Bounds the backward walk in MentionAt, which measures codes and builds keys at each step.
constexpr size_t kMentionsBack = 64;  // mentions looked at before the cursor
constexpr int kFunctionKind = 12;     // SymbolKind

// A label name as the checker compares it: letters folded, layout left out.
std::string Key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != '\t' && c != '\r' && c != '\n') key += char(checker::FoldedLabelCharacter(uint8_t(c)));
  return key;
}

// Whether the code at offset lists its labels ({CASE}, {CASE CALL}).
bool ListsLabels(const std::string& bytes, size_t offset) {
  const size_t length = CodeLength(bytes, offset);
  // The length counts both braces, so anything under 3 has no name between them.
  if (length < 3) return false;
  std::string token;
  // Takes the bytes between the braces: for "{CASE}" of length 6 these are offsets 1 to 4 from the
  // code.
  for (size_t i = offset + 1; i + 1 < offset + length; ++i)
    token += char(compiler::FoldLetter(uint8_t(bytes[i])));
  const auto word =
      compiler::LookUpName(reinterpret_cast<const uint8_t*>(token.data()), token.size());
  const macro::CommandInfo* command = word ? macro::FindCommand(*word) : nullptr;
  return command && command->label == macro::LabelRole::kRefersInList;
}

// A mention's code with the name behind it, up to its "~"; the code alone
// for a list of labels.
Span SpanOf(const std::string& bytes, const LabelMention& mention) {
  const size_t code = CodeLength(bytes, mention.offset);
  if (ListsLabels(bytes, mention.offset)) return {mention.offset, code};
  const size_t tilde = bytes.find('~', mention.offset + code);
  // Without a "~" in reach the span shrinks to the code, so a missing one can't stretch it over
  // the text that follows. Otherwise the "~" itself is left out: a 6-byte code at 10 with the name
  // "sub" has its "~" at 19 and gives {10, 9}.
  if (tilde == std::string::npos || tilde - mention.offset > kNameReach)
    return {mention.offset, code};
  return {mention.offset, tilde - mention.offset};
}

// The text around the cursor up to the "~", braces or line ends on either side.
std::string KeyAround(const std::string& bytes, size_t cursor) {
  constexpr std::string_view kEnds = "~{}\r\n";
  size_t from = cursor, to = cursor;
  // The left side looks at the byte before from and the right side at the byte at to, so a cursor
  // standing on the "~" still gets the name in front of it.
  while (from > 0 && cursor - from < kNameReach && kEnds.find(bytes[from - 1]) == kEnds.npos)
    --from;
  while (to < bytes.size() && to - cursor < kNameReach && kEnds.find(bytes[to]) == kEnds.npos) ++to;
  return Key(std::string_view(bytes).substr(from, to - from));
}

// The mention the cursor stands on: its code, or its name behind it.
const LabelMention* MentionAt(const Document& document, size_t cursor) {
  const std::string& bytes = document.text.bytes();
  const std::vector<LabelMention>& labels = document.analysis.labels;
  // Finds the first mention behind the cursor, which needs the labels sorted by offset. A mention
  // starting exactly at the cursor counts as before it, so the walk back meets it first.
  auto after = std::upper_bound(labels.begin(), labels.end(), cursor,
                                [](size_t at, const LabelMention& m) { return at < m.offset; });
  const std::string key = KeyAround(bytes, cursor);
  // One step back is not always enough: names in a list stand behind its code, and other mentions
  // may come between.
  for (size_t looked = 0; after != labels.begin() && looked < kMentionsBack; ++looked) {
    const LabelMention& m = *--after;
    if (cursor < m.offset + CodeLength(bytes, m.offset)) return &m;
    const Span span = SpanOf(bytes, m);
    // A span no longer than the code gives no end for the name, as with a list, so the key alone
    // decides. Otherwise the cursor must also be no further than the "~".
    const bool inList = span.length == CodeLength(bytes, m.offset);
    if (Key(m.name) == key && (inList || cursor <= span.offset + span.length)) return &m;
  }
  return nullptr;
}

void Location(JsonText& out, const Document& document, const std::string& uri,
              const LabelMention& mention) {
  out.Raw(R"({"range":)");
  out.Range(document.text, SpanOf(document.text.bytes(), mention));
  out.Raw(R"(,"uri":)");
  out.String(uri);
  out.Raw("}");
}

}  // namespace

void Definition(JsonText& out, const Document& document, const std::string& uri, Position at) {
  const LabelMention* mention = MentionAt(document, document.text.OffsetOf(at));
  if (mention) {
    const std::string key = Key(mention->name);
    // With duplicate definitions the first in the analysis's order wins. A mention without a
    // definition falls through to null.
    for (const LabelMention& m : document.analysis.labels)
      if (m.definition && Key(m.name) == key) return Location(out, document, uri, m);
  }
  out.Raw("null");
}

void References(JsonText& out, const Document& document, const std::string& uri, Position at,
                bool withDefinition) {
  // The brackets are written in any case, so a cursor on no label gives an empty array rather than
  // null.
  out.Raw("[");
  if (const LabelMention* mention = MentionAt(document, document.text.OffsetOf(at))) {
    const std::string key = Key(mention->name);
    bool first = true;
    for (const LabelMention& m : document.analysis.labels) {
      if ((!withDefinition && m.definition) || Key(m.name) != key) continue;
      if (!first) out.Raw(",");
      first = false;
      Location(out, document, uri, m);
    }
  }
  out.Raw("]");
}

void DocumentSymbols(JsonText& out, const Document& document) {
  out.Raw("[");
  bool first = true;
  std::string range;
  for (const LabelMention& m : document.analysis.labels) {
    if (!m.definition) continue;
    range.clear();
    // The range is made once as text because both range fields below carry the same one.
    AppendRange(range, document.text, SpanOf(document.text.bytes(), m));
    out.Raw(first ? R"({"detail":"label","kind":)" : R"(,{"detail":"label","kind":)");
    first = false;
    out.Number(kFunctionKind);
    out.Raw(R"(,"name":)");
    // Names are held in code page 437, but JSON needs UTF-8.
    out.String(Utf8OfCp437(m.name));
    out.Raw(R"(,"range":)");
    out.Raw(range);
    out.Raw(R"(,"selectionRange":)");
    out.Raw(range);
    out.Raw("}");
  }
  out.Raw("]");
}

void FoldingRanges(JsonText& out, const Document& document) {
  out.Raw("[");
  bool first = true;
  for (const Fold& fold : document.analysis.folds) {
    const int64_t from = document.text.PositionOf(fold.from).line;
    // A block's closer stays in view; a comment folds to its "~".
    const int64_t to = document.text.PositionOf(fold.to).line - (fold.comment ? 0 : 1);
    if (to <= from) continue;
    out.Raw(first ? R"({"endLine":)" : R"(,{"endLine":)");
    first = false;
    out.Number(to);
    // The comma depends on folds written, not on folds seen, since some are skipped above.
    out.Raw(fold.comment ? R"(,"kind":"comment","startLine":)"
                         : R"(,"kind":"region","startLine":)");
    out.Number(from);
    out.Raw("}");
  }
  out.Raw("]");
}

}  // namespace unixcli::lsp
