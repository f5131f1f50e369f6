#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "macro/words.h"

namespace macro {

// What WordPerfect makes of the macro commands 0xFC01 - 0xFC3F when it
// plays a macro: their arguments, the blocks they open and close, and the
// labels they name. The compiler gives the words no meaning; the checker
// and the editor support read this table.

constexpr Word kFirstCommand = 0xFC01;
constexpr Word kLastCommand = 0xFC3F;
constexpr Word kTildeWord = 0x007E;         // "~": ends an argument
constexpr Word kCommentCommand = 0xFC0B;    // {;}: its argument is stored comment text
constexpr Word kLiteralTilde = 0xFC3A;      // {~}: a tilde that ends nothing
constexpr Word kOtherwiseCommand = 0xFC3D;  // {OTHERWISE}: the default value of a CASE list

// How a command's arguments run. Every argument ends at a "~"; a command
// inside an argument takes its own arguments first.
enum class ArgumentShape : uint8_t {
  kFixed,   // fixedArguments arguments
  kList,    // fixedArguments arguments, then a list that ends at an empty argument
  kAction,  // one argument holding a command with its own arguments, or nothing
  kText,    // one argument of text that runs to the next "~", commands and all ({;})
};

enum class BlockKind : uint8_t { kNone, kIf, kWhile, kFor };

enum class BlockRole : uint8_t {
  kNone,
  kOpens,   // opens a block of its kind
  kMiddle,  // {ELSE}: at most once inside an IF block
  kCloses,  // closes the innermost block, which must be of its kind
  kLeaves,  // {BREAK}, {NEXT}: act on an enclosing block (which one is unconfirmed)
};

enum class LabelRole : uint8_t {
  kNone,
  kDefines,       // {LABEL}: its first argument is a label name
  kRefers,        // {GO}, {CALL}: its first argument names a label
  kRefersInList,  // {CASE}, {CASE CALL}: every second list argument names a label
};

struct CommandInfo {
  Word word;
  std::string_view name;  // from the catalogue of names: "{END IF}"; empty for 0xFC3C
  ArgumentShape shape;
  uint8_t fixedArguments;
  BlockKind block;
  BlockRole role;
  LabelRole label;
  bool confirmed;         // false where WordPerfect's behaviour is not confirmed
  std::string_view help;  // one line with the syntax: "{FOR}var~start~stop~step~ ... {END FOR}"
};

// The 63 commands 0xFC01 - 0xFC3F, in word order.
std::span<const CommandInfo> Commands();

// The command of a word, or null when it is no command 0xFC01 - 0xFC3F.
inline const CommandInfo* FindCommand(Word w) {
  if (w < kFirstCommand || w > kLastCommand) return nullptr;
  return &Commands()[size_t(w - kFirstCommand)];
}

// The opener spelled in messages for a block kind: "{IF}", "{WHILE}", "{FOR}";
// and the command that closes it: "{END IF}", "{END WHILE}", "{END FOR}".
std::string_view OpenerName(BlockKind kind);
std::string_view CloserName(BlockKind kind);

}  // namespace macro
