/*
 * Reads a macro's words once, in order, and reports arguments, blocks and labels that do not fit
 * together. Feed skips to the words that matter and hands them to Take, which keeps a stack of
 * commands still reading arguments and passes block words met outside them on to a second stack of
 * open blocks. Labels go into a table of definitions and a list of uses still waiting for one.
 * What can be judged only at the end, such as open arguments and undefined labels, waits for
 * Finish, which also sorts the findings by place.
 */
#include "checker/checker.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "checker/label_names.h"
#include "checker/word_scan.h"

namespace checker {
namespace {

using macro::ArgumentShape;
using macro::BlockKind;
using macro::BlockRole;
using macro::CommandInfo;
using macro::LabelRole;
using macro::Word;

// A command reading its arguments.
struct Frame {
  // Kept as a pointer here and in OpenedBlock, so the command's entry must outlive the frame and
  // the block.
  const CommandInfo* command;
  Place at;
  uint32_t argument = 0;  // the argument being read, from 0
  bool empty = true;      // nothing but layout in it so far
  bool labelArgument = false;
  LabelName name;
  bool opensBlock = false;  // a block opener outside every argument: its block starts behind them
  bool blockWordSeen = false;  // an {ELSE} or {END ...} in one of its arguments was reported
};

// Whether an {ELSE} or {END ...} in the frame's argument is a sign of a
// missing "~". Not in an action, which may hold any command; nor {ELSE} as a
// value of a {CASE} list, which real macros use as the default.
bool BlockWordIsOutOfPlace(const Frame& frame, const CommandInfo& command) {
  // An opener may stand in any argument, and after one report the same argument stays quiet until
  // the frame is gone.
  if (command.role == BlockRole::kOpens || frame.blockWordSeen) return false;
  const CommandInfo& outer = *frame.command;
  if (outer.shape == ArgumentShape::kAction) return false;
  // With one fixed argument, arguments 1, 3, 5 of the list are values and 2, 4, 6 are labels; an
  // {ELSE} is accepted only in the former.
  const bool caseValue = outer.label == LabelRole::kRefersInList &&
                         frame.argument >= outer.fixedArguments && !frame.labelArgument;
  return !(command.role == BlockRole::kMiddle && caseValue);
}

// Whether argument n (from 0) of the command names a label: the first one of
// {LABEL}, {GO} and {CALL}; in a CASE list every second argument, the one after
// a value (the expression before the list is none).
bool NamesLabel(const CommandInfo& command, uint32_t n) {
  switch (command.label) {
    case LabelRole::kNone: return false;
    case LabelRole::kDefines:
    case LabelRole::kRefers: return n == 0;
    case LabelRole::kRefersInList:
      return n > command.fixedArguments && (n - command.fixedArguments) % 2 == 1;
  }
  return false;
}

// A block whose end has not come yet. middle holds the first {ELSE} accepted, and outlineIndex
// stays SIZE_MAX when the outline has no entry for the block, so check it before indexing.
struct OpenedBlock {
  const CommandInfo* opener;
  Place at;
  Place middle = kNoPlace;
  size_t outlineIndex = SIZE_MAX;
};

// A space is not layout: an argument holding just a space counts as filled and does not end a
// list.
bool IsLayout(Word w) { return w == macro::kTab || w == macro::kHardReturn; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The name of argument n in the command's help line: "{FOR}var~start~..." -> "start".
std::string_view ArgumentName(const CommandInfo& command, uint32_t n) {
  // The help line must begin with the command's name. When it has too few "~" for argument n the
  // result is empty, and the message then leaves the name out.
  std::string_view help = command.help.substr(command.name.size());
  for (uint32_t i = 0; i < n; ++i) {
    size_t tilde = help.find('~');
    if (tilde == std::string_view::npos) return {};
    help.remove_prefix(tilde + 1);
  }
  size_t tilde = help.find('~');
  return tilde == std::string_view::npos ? std::string_view{} : help.substr(0, tilde);
}

}  // namespace

struct Checker::State {
  bool keepOutline;
  Limits limits;
  Place next = 0;  // the place of the next word fed
  // Set when the nesting passes its bound. Feed then only counts places, and FinishAll adds no
  // findings.
  bool stopped = false;
  bool finished = false;
  // False once a definition was left out of the table; a use without a match then proves nothing,
  // so undefined labels are not reported.
  bool labelsComplete = true;
  bool computedDefinition = false;  // a {LABEL} of a computed name was met
  // False once a use was left out of waiting. This only keeps the message from coming twice; the
  // uses already waiting are still checked.
  bool usesComplete = true;
  std::vector<Frame> frames;
  std::vector<OpenedBlock> blocks;
  // From a label's key to the place of its first definition; later ones are reported but never
  // replace it.
  std::unordered_map<std::u16string, Place> definitions;
  std::vector<std::pair<std::u16string, LabelEntry>> waiting;  // uses not yet defined
  std::vector<Finding> findings;
  size_t dropped = 0;
  Outline outline;

  // True when no more findings are kept: the one at hand is counted, and
  // its texts are never made.
  bool Full() {
    // Ask once for each finding and before Report, which has no bound of its own; a second call
    // for the same finding would count it twice in dropped.
    if (findings.size() < limits.maxFindings) return false;
    ++dropped;
    return true;
  }

  void Report(FindingKind kind, Place at, std::string message, Place related = kNoPlace,
              std::string relatedMessage = {}) {
    findings.push_back({kind, at, std::move(message), related, std::move(relatedMessage)});
  }

  template <typename T>
  bool Keep(std::vector<T>& entries, T entry) {
    // False means that no entry was added, whether the outline is not wanted or is full, so a
    // caller must not take the last index for its own.
    if (!keepOutline || entries.size() >= limits.maxOutlineEntries) return false;
    entries.push_back(std::move(entry));
    return true;
  }

  // Past the bounds nothing more is checked: a partial picture would report
  // faults that are not there.
  void Stop(Place at, std::string message) {
    if (!Full()) Report(FindingKind::kLimit, at, std::move(message));
    stopped = true;
  }

  // True when a table of labels holds its bound: said once, and from then
  // on what it serves is not checked.
  bool LabelsFull(size_t size, bool& complete, Place at, std::string_view what) {
    if (size < limits.maxLabels) return false;
    // The order of the test matters: Full is asked only the first time, so later labels past the
    // bound do not add to dropped.
    if (complete && !Full())
      Report(FindingKind::kLimit, at,
             "more than " + std::to_string(limits.maxLabels) + std::string(what));
    complete = false;
    return true;
  }

  void Take(Word w, Place at);
  void Command(const CommandInfo& command, Place at);
  void Block(const CommandInfo& command, Place at);
  void OpenBlock(const CommandInfo& command, Place at);
  void EndArgument();
  void PopFrame();
  void Label(const Frame& frame);
  void FinishAll();
};

void Checker::State::Take(Word w, Place at) {
  if (w == 0) return;  // nothing, in a listing and in WordPerfect
  if (!frames.empty()) {
    Frame& frame = frames.back();
    // Inside a comment only "~" counts: commands in it open no frames and no blocks.
    if (frame.command->shape == ArgumentShape::kText) {
      if (w == macro::kTildeWord) {
        // The places are compared because a full outline holds no entry for this comment, and its
        // last entry then belongs to an earlier one.
        if (keepOutline && !outline.comments.empty() && outline.comments.back().at == frame.at)
          outline.comments.back().end = at;
        frames.pop_back();
        if (!frames.empty()) frames.back().empty = false;
      }
      return;
    }
    if (w == macro::kTildeWord) return EndArgument();
    // A command word inside an argument counts as content of that argument first and then, below,
    // may open a frame of its own.
    if (!IsLayout(w)) frame.empty = false;
    if (frame.labelArgument) frame.name.Add(w);
  }
  if (const CommandInfo* command = macro::FindCommand(w)) Command(*command, at);
}

// Judges a block word against the frame around it before pushing the command's own frame. Blocks
// are tracked only outside arguments: an {IF} inside an action is read for its arguments but opens
// no block here, and an {END IF} there closes none.
void Checker::State::Command(const CommandInfo& command, Place at) {
  const bool outside = frames.empty();
  if (command.role != BlockRole::kNone && command.role != BlockRole::kLeaves) {
    if (outside) {
      // An opener is left for later: its block starts when its last argument ends, through
      // opensBlock and PopFrame, or at once when it takes no arguments.
      if (command.role != BlockRole::kOpens) Block(command, at);
    } else if (Frame& frame = frames.back(); BlockWordIsOutOfPlace(frame, command)) {
      // Once an argument: the rest of them follow from the same missing "~".
      frame.blockWordSeen = true;
      if (!Full())
        Report(FindingKind::kBlockInArgument, at,
               std::string(command.name) + " inside argument " +
                   std::to_string(frame.argument + 1) + " of " + std::string(frame.command->name) +
                   "; is a \"~\" missing before it?",
               frame.at, std::string(frame.command->name) + " begins here");
    }
  }
  // Without arguments there is no "~" to wait for, so no frame is pushed.
  if (command.shape == ArgumentShape::kFixed && command.fixedArguments == 0) {
    if (outside && command.role == BlockRole::kOpens) OpenBlock(command, at);
    return;
  }
  if (frames.size() >= limits.maxDepth)
    return Stop(at, "arguments nested deeper than " + std::to_string(limits.maxDepth) +
                        " levels; the rest of the macro is not checked");
  if (command.shape == ArgumentShape::kText) Keep(outline.comments, CommentEntry{at});
  Frame frame{&command, at, 0, true, false, LabelName(limits.maxNameLength)};
  frame.labelArgument = NamesLabel(command, 0);
  frame.opensBlock = outside && command.role == BlockRole::kOpens;
  frames.push_back(std::move(frame));
}

// Handles the middle and closing words met outside every argument. Each fault leaves the stack as
// it was, except for inner blocks that an outer end closes, so one wrong word does not upset the
// pairing of those after it.
void Checker::State::Block(const CommandInfo& command, Place at) {
  // The words of a finding, spelled out only when there is one.
  const std::string_view name = command.name;
  switch (command.role) {
    case BlockRole::kMiddle: {
      if (blocks.empty()) {
        if (!Full())
          Report(FindingKind::kElseOutsideIf, at, std::string(name) + " outside an {IF} block");
        return;
      }
      // Only the innermost block is asked: an {ELSE} in a {WHILE} within an {IF} is reported
      // against the {WHILE}.
      OpenedBlock& block = blocks.back();
      const std::string_view opener = block.opener->name;
      if (block.opener->block != BlockKind::kIf) {
        if (!Full())
          Report(FindingKind::kElseOutsideIf, at,
                 std::string(name) + " inside " + std::string(opener) + ", which " +
                     std::string(macro::CloserName(block.opener->block)) + " closes first",
                 block.at, std::string(opener) + " opened here");
        return;
      }
      if (block.middle != kNoPlace) {
        if (!Full())
          Report(FindingKind::kSecondElse, at,
                 "a second " + std::string(name) + " in one " + std::string(opener), block.middle,
                 "the first " + std::string(name) + " is here");
        return;
      }
      block.middle = at;
      if (block.outlineIndex != SIZE_MAX) outline.blocks[block.outlineIndex].middle = at;
      return;
    }
    case BlockRole::kCloses: {
      // Searches from the innermost block outwards for one of the same kind. With {IF} and then
      // {WHILE} open, {END IF} finds the {IF}; the {WHILE} is reported as lacking its end and
      // dropped, and then the {IF} is closed.
      auto match = std::find_if(blocks.rbegin(), blocks.rend(), [&](const OpenedBlock& b) {
        return b.opener->block == command.block;
      });
      if (match == blocks.rend()) {
        if (blocks.empty()) {
          if (!Full())
            Report(FindingKind::kEndWithoutBlock, at, std::string(name) + " closes no block");
          return;
        }
        // Blocks are open but none of this kind: the word is reported and ignored, and the open
        // blocks go on waiting for their own ends.
        const std::string_view opener = blocks.back().opener->name;
        if (!Full())
          Report(FindingKind::kWrongEnd, at,
                 std::string(name) + " where " + std::string(opener) + " is open, which " +
                     std::string(macro::CloserName(blocks.back().opener->block)) + " closes",
                 blocks.back().at, std::string(opener) + " opened here");
        return;
      }
      // The blocks inside the one closed never got their end.
      while (&blocks.back() != &*match) {
        const OpenedBlock& inner = blocks.back();
        if (!Full())
          Report(FindingKind::kBlockOpen, inner.at,
                 std::string(inner.opener->name) + " without " +
                     std::string(macro::CloserName(inner.opener->block)),
                 at,
                 std::string(name) + " closes the outer " + std::string(match->opener->name) +
                     " here");
        blocks.pop_back();
      }
      if (match->outlineIndex != SIZE_MAX) outline.blocks[match->outlineIndex].closer = at;
      blocks.pop_back();
      return;
    }
    case BlockRole::kOpens:
    case BlockRole::kNone:
    case BlockRole::kLeaves: return;
  }
}

void Checker::State::OpenBlock(const CommandInfo& command, Place at) {
  if (blocks.size() >= limits.maxDepth)
    return Stop(at, "blocks nested deeper than " + std::to_string(limits.maxDepth) +
                        " levels; the rest of the macro is not checked");
  OpenedBlock block{&command, at};
  // Entries are only ever added to the outline, so the index stays right until the closer is
  // filled in.
  if (Keep(outline.blocks, BlockEntry{command.block, at}))
    block.outlineIndex = outline.blocks.size() - 1;
  blocks.push_back(block);
}

// Called at a "~" that ends an argument. Take a list command with one fixed argument and the words
// x~a~top~~: x moves argument to 1, a to 2, top is recorded as a label and moves it to 3, and the
// empty argument there pops the frame.
void Checker::State::EndArgument() {
  Frame& frame = frames.back();
  const CommandInfo& command = *frame.command;
  const bool inList = frame.argument >= command.fixedArguments;
  if (inList && frame.empty) return PopFrame();  // the empty argument ends the list
  // The name must be used before it is cleared below for the next argument.
  if (frame.labelArgument) Label(frame);
  ++frame.argument;
  // A list goes on past its fixed arguments until an empty one; other shapes end with the last
  // fixed argument.
  if (command.shape != ArgumentShape::kList && frame.argument >= command.fixedArguments)
    return PopFrame();
  frame.empty = true;
  frame.name.Clear();
  frame.labelArgument = NamesLabel(command, frame.argument);
}

void Checker::State::PopFrame() {
  if (frames.back().opensBlock) {
    const CommandInfo& opener = *frames.back().command;
    // Copied before the pop, which destroys the frame. A frame with opensBlock was pushed with
    // none around it, so there is no outer argument to update.
    const Place at = frames.back().at;
    frames.pop_back();
    return OpenBlock(opener, at);
  }
  frames.pop_back();
  if (!frames.empty()) {
    Frame& outer = frames.back();
    outer.empty = false;
    // The inner command took arguments of its own, so what it adds to the label's name cannot be
    // read off the words.
    if (outer.labelArgument) outer.name.MarkComputed();
  }
}

// Compares labels by key but reports them by text. Computed and empty names are neither defined
// nor looked up.
void Checker::State::Label(const Frame& frame) {
  if (!frame.name.literal()) {
    // A label of a computed name may be named anything a use names.
    if (frame.command->label == LabelRole::kDefines) computedDefinition = true;
    return;
  }
  if (frame.name.key().empty()) return;
  LabelEntry entry{frame.name.text(), frame.at};
  if (frame.command->label == LabelRole::kDefines) {
    Keep(outline.definitions, entry);
    auto found = definitions.find(frame.name.key());
    if (found != definitions.end()) {
      if (!Full())
        Report(FindingKind::kDuplicateLabel, frame.at,
               "label " + Quoted(entry.name) + " defined twice", found->second,
               "the first definition is here");
      return;
    }
    if (LabelsFull(definitions.size(), labelsComplete, frame.at,
                   " labels; labels are not checked further"))
      return;
    definitions.emplace(frame.name.key(), frame.at);
    return;
  }
  Keep(outline.uses, entry);
  // A jump back to a known label is settled here and takes no room in waiting; only forward uses
  // are kept for the end.
  if (definitions.count(frame.name.key())) return;
  if (LabelsFull(waiting.size(), usesComplete, frame.at,
                 " label uses before their definitions; the rest are not checked"))
    return;
  waiting.emplace_back(frame.name.key(), std::move(entry));
}

void Checker::State::FinishAll() {
  if (!stopped) {
    if (!frames.empty()) {
      // All open frames make one finding, placed at the innermost command, with the outermost as
      // the related place; a report for each would repeat the same missing "~".
      const Frame& inner = frames.back();
      const Frame& outer = frames.front();
      const std::string name(inner.command->name);
      std::string related = frames.size() > 1
                                ? std::string(outer.command->name) + " is open around it from here"
                                : std::string();
      const Place relatedAt = frames.size() > 1 ? outer.at : kNoPlace;
      if (inner.command->shape == ArgumentShape::kText) {
        if (!Full())
          Report(FindingKind::kCommentOpen, inner.at,
                 name + " comment runs to the end of the macro; is its \"~\" missing?", relatedAt,
                 std::move(related));
      } else if (inner.argument >= inner.command->fixedArguments) {
        // Past the fixed arguments only a list can still be open, so the message asks for its
        // "~~".
        if (!Full())
          Report(
              FindingKind::kArgumentOpen, inner.at,
              "the list of " + name + " is still open at the end of the macro; it ends with \"~~\"",
              relatedAt, std::move(related));
      } else {
        std::string_view what = ArgumentName(*inner.command, inner.argument);
        if (!Full())
          Report(FindingKind::kArgumentOpen, inner.at,
                 "argument " + std::to_string(inner.argument + 1) + " of " + name +
                     (what.empty() ? std::string() : " (" + std::string(what) + ")") +
                     " is still open at the end of the macro; is a \"~\" missing?",
                 relatedAt, std::move(related));
      }
    }
    for (const OpenedBlock& block : blocks)
      if (!Full())
        Report(FindingKind::kBlockOpen, block.at,
               std::string(block.opener->name) + " without " +
                   std::string(macro::CloserName(block.opener->block)));
    // A definition may follow its use, so this waits until all words are in. One {LABEL} with a
    // computed name could be the target of any use, which silences the check altogether.
    if (labelsComplete && !computedDefinition)
      for (const auto& [key, use] : waiting)
        if (!definitions.count(key))
          if (!Full())
            Report(FindingKind::kUndefinedLabel, use.at,
                   "label " + Quoted(use.name) + " is defined by no {LABEL}");
  }
  // Findings come in the order they were noticed: an {IF} at place 5 without its end is reported
  // after a fault at place 40. Equal places keep that order. The bound on findings was applied
  // before the sort, so those kept are the first noticed, not the first in the macro.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.at < b.at; });
  // Only the working tables are emptied; findings and outline remain for the accessors.
  frames = {};
  blocks = {};
  definitions = {};
  waiting = {};
}

Checker::Checker(bool keepOutline, Limits limits) : state_(std::make_unique<State>()) {
  state_->keepOutline = keepOutline;
  state_->limits = limits;
}
// Defined here, where State is a complete type, as the unique_ptr needs for deleting it.
Checker::~Checker() = default;
// A checker moved from holds no state: it may be destroyed or assigned to, but its other methods
// would follow a null pointer.
Checker::Checker(Checker&&) noexcept = default;
Checker& Checker::operator=(Checker&&) noexcept = default;

// The pieces may be cut anywhere, since frames, blocks and next carry over. After a piece of 4096
// words, index 3 of the second is place 4099.
void Checker::Feed(std::span<const Word> words) {
  State& s = *state_;
  if (s.stopped || s.finished) {
    // Places still advance, though nothing is read any more.
    s.next += Place(words.size());
    return;
  }
  const Word* w = words.data();
  const size_t n = words.size();
  for (size_t i = 0; i < n; ++i) {
    // Outside every argument only commands matter; inside one that names
    // no label, commands and "~" (and whether anything but layout came).
    if (s.frames.empty()) {
      i = NextCommandWord<false>(w, i, n);
    } else if (Frame& frame = s.frames.back(); !frame.labelArgument) {
      const size_t next = NextCommandWord<true>(w, i, n);
      // The words skipped never reach Take, so whether they fill the argument is settled here; the
      // loop ends at the first that does.
      for (; frame.empty && i < next; ++i)
        if (!IsLayout(w[i]) && w[i] != 0) frame.empty = false;
      i = next;
    }
    if (i == n) break;
    // In an argument that names a label no word is skipped, because Take has to add each to the
    // name.
    s.Take(w[i], s.next + Place(i));
    if (s.stopped) break;
  }
  s.next += Place(n);
}

void Checker::Finish() {
  // A second call changes nothing. Before the first, findings are unsorted and lack those made at
  // the end.
  if (state_->finished) return;
  state_->finished = true;
  state_->FinishAll();
}

const std::vector<Finding>& Checker::findings() const { return state_->findings; }
size_t Checker::droppedFindings() const { return state_->dropped; }
const Outline& Checker::outline() const { return state_->outline; }

// Checks a whole body with the default outline setting and limits. The findings are copied out;
// the count of dropped ones goes with the checker.
std::vector<Finding> Check(std::span<const Word> body) {
  Checker checker;
  checker.Feed(body);
  checker.Finish();
  return checker.findings();
}

}  // namespace checker
