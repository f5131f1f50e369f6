/*
 * Describes the command words 0xFC01 to 0xFC3F, one row each, with their arguments and their part
 * in blocks and labels. The rows carry no names; while compiling, each is looked up in
 * kNameCatalogue and filled into kCommands, which Commands() hands out. Two static_asserts check
 * the finished table, so a misplaced row or a missing name stops the build. OpenerName and
 * CloserName spell the commands that open and close each kind of block.
 */
#include "macro/commands.h"

#include <array>

#include "macro/names.h"

namespace macro {
namespace {

using S = ArgumentShape;
using K = BlockKind;
using R = BlockRole;
using L = LabelRole;

// The rows without their names, which come from the catalogue.
// clang-format off
constexpr std::array<CommandInfo, kLastCommand - kFirstCommand + 1> kRows = {{
    {0xFC01, {}, S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{ASSIGN}var~expr~"},
    {0xFC02, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{BELL}"},
    {0xFC03, {}, S::kFixed, 0, K::kNone, R::kLeaves, L::kNone, false,
     "{BREAK} leaves the innermost block"},
    {0xFC04, {}, S::kFixed, 1, K::kNone, R::kNone, L::kRefers, true, "{CALL}label~"},
    {0xFC05, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{CANCEL OFF}"},
    {0xFC06, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{CANCEL ON}"},
    {0xFC07, {}, S::kList, 1, K::kNone, R::kNone, L::kRefersInList, true,
     "{CASE}expr~value~label~ ... {OTHERWISE}~label~~"},
    {0xFC08, {}, S::kList, 1, K::kNone, R::kNone, L::kRefersInList, true,
     "{CASE CALL}expr~value~label~ ... {OTHERWISE}~label~~"},
    {0xFC09, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{CHAIN}macro~"},
    {0xFC0A, {}, S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{CHAR}var~message~"},
    {0xFC0B, {}, S::kText, 1, K::kNone, R::kNone, L::kNone, true,
     "{;}comment stored in the macro~"},
    {0xFC0C, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{DISPLAY OFF}"},
    {0xFC0D, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{DISPLAY ON}"},
    {0xFC0E, {}, S::kFixed, 0, K::kIf, R::kMiddle, L::kNone, true,
     "{IF}expr~ ... {ELSE} ... {END IF}"},
    {0xFC0F, {}, S::kFixed, 0, K::kFor, R::kCloses, L::kNone, true,
     "{FOR}var~start~stop~step~ ... {END FOR}"},
    {0xFC10, {}, S::kFixed, 0, K::kIf, R::kCloses, L::kNone, true,
     "{IF}expr~ ... {END IF}"},
    {0xFC11, {}, S::kFixed, 0, K::kWhile, R::kCloses, L::kNone, true,
     "{WHILE}expr~ ... {END WHILE}"},
    {0xFC12, {}, S::kFixed, 4, K::kFor, R::kOpens, L::kNone, true,
     "{FOR}var~start~stop~step~ ... {END FOR}"},
    {0xFC13, {}, S::kList, 1, K::kFor, R::kOpens, L::kNone, true,
     "{FOR EACH}var~expr~ ... ~ ... {END FOR}"},
    {0xFC14, {}, S::kFixed, 1, K::kNone, R::kNone, L::kRefers, true, "{GO}label~"},
    {0xFC15, {}, S::kFixed, 1, K::kIf, R::kOpens, L::kNone, true,
     "{IF}expr~ ... [{ELSE} ...] {END IF}"},
    {0xFC16, {}, S::kFixed, 1, K::kNone, R::kNone, L::kDefines, true, "{LABEL}name~"},
    {0xFC17, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{LOOK}var~"},
    {0xFC18, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{NEST}macro~"},
    {0xFC19, {}, S::kFixed, 0, K::kNone, R::kLeaves, L::kNone, false,
     "{NEXT} starts the next pass of the innermost loop"},
    {0xFC1A, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SHELL MACRO}macro~"},
    {0xFC1B, {}, S::kAction, 1, K::kNone, R::kNone, L::kNone, true,
     "{ON CANCEL}action~"},
    {0xFC1C, {}, S::kAction, 1, K::kNone, R::kNone, L::kNone, true, "{ON ERROR}action~"},
    {0xFC1D, {}, S::kAction, 1, K::kNone, R::kNone, L::kNone, true,
     "{ON NOT FOUND}action~"},
    {0xFC1E, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{PAUSE}"},
    {0xFC1F, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{PROMPT}message~"},
    {0xFC20, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{QUIT}"},
    {0xFC21, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RESTART}"},
    {0xFC22, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RETURN}"},
    {0xFC23, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{RETURN CANCEL}"},
    {0xFC24, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RETURN ERROR}"},
    {0xFC25, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{RETURN NOT FND}"},
    {0xFC26, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{SPEED}hundredths~"},
    {0xFC27, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{STEP ON}"},
    {0xFC28, {}, S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{TEXT}var~message~"},
    {0xFC29, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{STATE} the editing state, in an expression"},
    {0xFC2A, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{WAIT}tenths~"},
    {0xFC2B, {}, S::kFixed, 1, K::kWhile, R::kOpens, L::kNone, true,
     "{WHILE}expr~ ... {END WHILE}"},
    {0xFC2C, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{MACRO COMMANDS} the key that lists the commands"},
    {0xFC2D, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{STEP OFF}"},
    {0xFC2E, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{ORIGINAL KEY}"},
    {0xFC2F, {}, S::kFixed, 1, K::kIf, R::kOpens, L::kNone, true,
     "{IF EXISTS}var~ ... [{ELSE} ...] {END IF}"},
    {0xFC30, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{MENU OFF}"},
    {0xFC31, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{MENU ON}"},
    {0xFC32, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{STATUS PROMPT}message~"},
    {0xFC33, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{INPUT}message~"},
    {0xFC34, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{VARIABLE}var~ the variable's value"},
    {0xFC35, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SYSTEM}sysvar~ a system variable's value"},
    {0xFC36, {}, S::kFixed, 3, K::kNone, R::kNone, L::kNone, true,
     "{MID}var~offset~count~ part of a variable"},
    {0xFC37, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{NTOK}number~ the key of a number"},
    {0xFC38, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{KTON}key~ the number of a key"},
    {0xFC39, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{LEN}var~ the length of a variable"},
    {0xFC3A, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{~} a tilde that ends no argument"},
    {0xFC3B, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{PAUSE KEY}key~"},
    {0xFC3C, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, false, ""},
    {0xFC3D, {}, S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{OTHERWISE} the default value of a {CASE} list"},
    {0xFC3E, {}, S::kFixed, 2, K::kNone, R::kNone, L::kNone, true,
     "{SHELL ASSIGN}var~expr~"},
    {0xFC3F, {}, S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SHELL VARIABLE}var~ a shell variable's value"},
}};
// clang-format on

// A command's name as the catalogue lists it. 0xFC3C, which WordPerfect never
// stores, is known only by its number and has none here.
constexpr std::string_view CommandName(Word w) {
  // The word keeps its row, because the table may have no gaps, but it gets an empty name even if
  // the catalogue should list one for it.
  if (w == 0xFC3C) return {};
  // The first entry with both the word and the use kReadAndListed wins. Entries of the same word
  // with another use are passed over, so the order of the catalogue matters only between entries
  // that are kReadAndListed.
  for (const CatalogueName& entry : kNameCatalogue)
    if (entry.word == w && entry.use == kReadAndListed) return entry.name;
  // An empty name means that nothing was found. It raises no error here; EveryCommandNamed turns
  // it into one for every word but 0xFC3C.
  return {};
}

// kRows is constant, so the names go into a copy, which becomes the table. Each name costs a
// search through the catalogue, but being constexpr the work is all done by the compiler and
// nothing has to be set up when the program starts.
constexpr auto kCommands = [] {
  auto commands = kRows;
  for (CommandInfo& command : commands) command.name = CommandName(command.word);
  return commands;
}();

// Row i must describe the word kFirstCommand + i, so that a word's row can be found by
// subtraction: {IF}, 0xFC15, is row 0xFC15 - 0xFC01 = 20. A row left out or swapped shifts a word
// away from its index and makes this false.
constexpr bool InWordOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (kCommands[i].word != kFirstCommand + i) return false;
  return true;
}
// A new command at the end needs kLastCommand raised as well, since the array's size is worked out
// from it.
static_assert(InWordOrder());

// The two conditions must agree in each row: the name is empty exactly when the word is 0xFC3C. A
// row for 0xFC15 without a catalogue name compares true with false and fails, and so would 0xFC3C
// with a name.
constexpr bool EveryCommandNamed() {
  for (const CommandInfo& command : kCommands)
    if (command.name.empty() != (command.word == 0xFC3C)) return false;
  return true;
}
// Renaming a command in the catalogue passes this check, but dropping its entry or changing its
// use does not.
static_assert(EveryCommandNamed());

}  // namespace

// The span looks into a table that lasts as long as the program, so callers may keep it, and the
// names in it, without copying.
std::span<const CommandInfo> Commands() { return kCommands; }

// Gives one name per kind, not the command that really opened the block: {IF EXISTS} also opens a
// kIf block and {FOR EACH} a kFor block, yet the answers are "{IF}" and "{FOR}". The names are
// written out here rather than taken from the catalogue, so a change of spelling there has to be
// repeated here.
std::string_view OpenerName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "{IF}";
    case BlockKind::kWhile: return "{WHILE}";
    case BlockKind::kFor: return "{FOR}";
    // Listed in place of a default, so that a compiler that warns about unhandled enumerators can
    // point here when a kind is added. kNone falls out to the empty name below.
    case BlockKind::kNone: break;
  }
  return "";
}

// Here the name is exact, because each kind has a single closing row in kRows: 0xFC10 for kIf,
// 0xFC11 for kWhile and 0xFC0F for kFor, which ends {FOR EACH} blocks too. kNone gives an empty
// name.
std::string_view CloserName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "{END IF}";
    case BlockKind::kWhile: return "{END WHILE}";
    case BlockKind::kFor: return "{END FOR}";
    case BlockKind::kNone: break;
  }
  return "";
}

}  // namespace macro
