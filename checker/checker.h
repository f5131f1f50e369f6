#pragma once
// checker/: the macro-language check: words in, findings and an outline out; it changes no word.
// May use: macro/, and text/ for its vector switches (text/vector_loops.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "macro/commands.h"
#include "macro/words.h"

namespace checker {

// A place in a macro: the index of a word among the words fed, counted from
// the body's first word (0); a 0x0000 word is nothing, but takes a place.
// Findings and outline entries point at command words (0xFCnn), which a
// front end maps back to the source: compiler::FindWordPlaces gives the
// offset where a compiled word's text begins (and a listing compiles back
// to the words it lists).
using Place = int64_t;
constexpr Place kNoPlace = -1;

enum class FindingKind : uint8_t {
  kArgumentOpen,     // an argument or list still open at the end of the macro
  kBlockOpen,        // an {IF}, {WHILE} or {FOR} without its end
  kEndWithoutBlock,  // an {END ...} that closes nothing
  kWrongEnd,         // an {END ...} that closes another kind of block
  kElseOutsideIf,    // {ELSE} outside an IF block
  kSecondElse,       // a second {ELSE} in one IF block
  kBlockInArgument,  // {ELSE} or an {END ...} inside an argument: a "~" missing before it
  kUndefinedLabel,   // a literal label name that no {LABEL} defines
  kDuplicateLabel,   // a label defined twice
  kCommentOpen,      // a {;} comment that runs to the end of the macro
  kLimit,            // nesting, labels or findings beyond the checker's bounds
};

// One fault. Texts are code page 437 (label names as their characters).
struct Finding {
  FindingKind kind;
  Place at;                    // the command word of the fault
  std::string message;         // "{IF} without {END IF}"
  Place related = kNoPlace;    // the opener, the first definition; kNoPlace when none
  std::string relatedMessage;  // "{IF} opened here"
};

// What the macro holds, for editors: labels, blocks and stored comments.
struct LabelEntry {
  std::string name;  // code page 437, as written (tabs and line ends left out)
  Place at;          // the {LABEL}, {GO}, {CALL}, {CASE} or {CASE CALL} word
};

struct BlockEntry {
  macro::BlockKind kind;
  Place opener;
  Place middle = kNoPlace;  // {ELSE}
  Place closer = kNoPlace;  // kNoPlace when never closed
};

struct CommentEntry {
  Place at;              // the {;} word
  Place end = kNoPlace;  // the "~" that ends it; kNoPlace when it runs to the end
};

struct Outline {
  std::vector<LabelEntry> definitions;
  std::vector<LabelEntry> uses;    // literal names only
  std::vector<BlockEntry> blocks;  // in the order of their openers
  std::vector<CommentEntry> comments;
};

// Bounds that keep memory flat whatever the words.
struct Limits {
  size_t maxDepth = 256;       // arguments and blocks open at once
  size_t maxLabels = 65536;    // distinct names defined, and uses waiting for a definition
  size_t maxNameLength = 128;  // words of a label name that are compared
  size_t maxFindings = 1000;
  size_t maxOutlineEntries = 1u << 20;  // of each kind
};

// Reads a macro body a piece at a time, in one pass, and says what
// WordPerfect would silently do other than the author meant. It only reads
// the words.
class Checker {
 public:
  explicit Checker(bool keepOutline = false, Limits limits = {});
  ~Checker();
  Checker(Checker&&) noexcept;
  Checker& operator=(Checker&&) noexcept;

  // The next body words, in order (BodyFeed takes them from a macro file's
  // bytes).
  void Feed(std::span<const macro::Word> words);
  // The macro has ended: whatever is still open is reported. Call once.
  void Finish();

  // In the order of their places once Finish has run.
  const std::vector<Finding>& findings() const;
  // Findings beyond Limits::maxFindings, counted but not kept.
  size_t droppedFindings() const;
  const Outline& outline() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole check of a body at once.
std::vector<Finding> Check(std::span<const macro::Word> body);

}  // namespace checker
