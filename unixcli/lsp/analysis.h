#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "macro/commands.h"
#include "unixcli/lsp/document_text.h"

namespace unixcli::lsp {

// A span of a document's bytes (DocumentText::bytes()).
struct Span {
  size_t offset = 0;
  size_t length = 0;
};

// What is wrong in a document, for its diagnostics. Texts are UTF-8.
struct Problem {
  enum class Severity { kError = 1, kWarning = 2, kInformation = 3 };
  Severity severity;
  Span span;
  std::string message;
  bool hasRelated = false;
  Span related;
  std::string relatedMessage;
};

// A label defined or named, at the command that does it.
struct LabelMention {
  std::string name;  // code page 437, as the checker read it
  size_t offset;     // of the {LABEL}, {GO}, {CALL}, {CASE} or {CASE CALL}
  bool definition;
};

// A stretch that folds: a block from its opener to its closer, or a {;}
// or {:} comment from its code to its "~".
struct Fold {
  size_t from;
  size_t to;
  bool comment;
};

struct Analysis {
  std::vector<Problem> problems;     // in the order of their places
  std::vector<LabelMention> labels;  // in the order of their places
  std::vector<Fold> folds;
};

// Bounds on what one analysis keeps, whatever the document's size.
constexpr size_t kMaxProblems = 1000;
constexpr size_t kMaxOutlineEntries = 10000;

// Compiles the document as kl does, checks its macro, and places every
// finding in the text.
Analysis Analyse(const DocumentText& text);

// The words a brace code compiles to on its own; unknown is set when kl
// does not know it.
std::vector<macro::Word> CompileCode(std::string_view code, bool& unknown);

// The bytes of the brace code at offset, braces included; 1 for any other
// character.
size_t CodeLength(const std::string& bytes, size_t offset);

}  // namespace unixcli::lsp
