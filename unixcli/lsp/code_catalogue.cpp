/*
 * Describes macro words and commands in English, from the tables of the macro library. WordTitle
 * names a word in one line, going from the most specific source to the plainest: the command
 * table, the catalogue's names, the numbered forms, then a bare character. CommandDetails joins
 * the lines that Arguments, BlockLine and LabelLine draw from a command's fields. The list behind
 * CodeNames is built once, and completion relies on its order.
 */
#include "unixcli/lsp/code_catalogue.h"

#include <cstdio>

#include "macro/names.h"
#include "text/text_encoding.h"

namespace unixcli::lsp {
namespace {

using macro::ArgumentShape;
using macro::BlockRole;
using macro::LabelRole;
using macro::Word;

std::string Hex(Word word) {
  // A result such as "0xFC15" takes six characters and a closing zero, which fits.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", unsigned(word));
  return text;
}

std::string Arguments(const macro::CommandInfo& command) {
  const int n = command.fixedArguments;
  // Used by the fixed and list shapes only. A fixed count of 2 reads "Takes 2 arguments, each
  // ending at "~"."; a count of 1 changes both the noun and the verb.
  const std::string counted = n == 0   ? "no arguments"
                              : n == 1 ? "1 argument"
                                       : std::to_string(n) + " arguments";
  switch (command.shape) {
    case ArgumentShape::kFixed:
      if (n == 0) return "Takes no arguments.";
      return "Takes " + counted + (n == 1 ? ", which ends" : ", each ending") + " at \"~\".";
    case ArgumentShape::kList:
      return "Takes " + counted +
             ", then a list of arguments that ends with an empty one (\"~~\").";
    case ArgumentShape::kAction:
      return "Takes one argument: a command with its own arguments, or nothing, then \"~\".";
    case ArgumentShape::kText:
      return "Takes one argument of text that runs to the next \"~\", commands and all.";
  }
  // Reached only by a value outside the cases above; the empty line is then left out by
  // CommandDetails.
  return {};
}

std::string BlockLine(const macro::CommandInfo& command) {
  const std::string opener(macro::OpenerName(command.block)),
      closer(macro::CloserName(command.block));
  switch (command.role) {
    case BlockRole::kOpens: return "Opens a block that " + closer + " closes.";
    case BlockRole::kMiddle: return "Stands at most once inside an " + opener + " block.";
    case BlockRole::kCloses: return "Closes the innermost " + opener + " block.";
    case BlockRole::kLeaves: return "Acts on the innermost block around it.";
    // A command with no part in a block gives an empty string, which CommandDetails skips.
    case BlockRole::kNone: break;
  }
  return {};
}

std::string LabelLine(const macro::CommandInfo& command) {
  switch (command.label) {
    case LabelRole::kDefines: return "Defines the label its argument names.";
    case LabelRole::kRefers: return "Goes to the label its argument names.";
    case LabelRole::kRefersInList: return "Every second argument of its list names a label.";
    case LabelRole::kNone: break;
  }
  return {};
}

}  // namespace

// Built on the first call and not changed afterwards, so references into it stay valid. Names that
// IsRead refuses are left out, so an index here is not an index into kNameCatalogue.
const std::vector<CodeName>& CodeNames() {
  static const std::vector<CodeName> names = [] {
    std::vector<CodeName> read;
    for (const macro::CatalogueName& n : macro::kNameCatalogue)
      if (macro::IsRead(n)) read.push_back({std::string(n.name), n.word});
    return read;
  }();
  return names;
}

std::string WordTitle(Word word) {
  const uint8_t high = macro::HighByte(word), low = macro::LowByte(word);
  const std::string hex = Hex(word);
  // Commands are looked up first, so their titles say "macro command" even if the catalogue lists
  // the word too. An entry without a name gets a numbered form, as the title would otherwise begin
  // with a comma.
  if (const macro::CommandInfo* command = macro::FindCommand(word))
    return std::string(command->name.empty() ? "{MACRO CMD 60}" : command->name) +
           ", macro command " + hex;
  // The first match wins, so a word with several names is titled by the earliest in the catalogue.
  for (const CodeName& code : CodeNames())
    if (code.word == word)
      return code.name + (high == macro::kVariableClass ? ", macro variable " : ", key ") + hex;
  // Only words without a name of their own get here, and they are spelled by class and low byte.
  switch (high) {
    case macro::kKeyClass: return "{KEY CMD " + std::to_string(low) + "}, key " + hex;
    case macro::kKeyMacroClass: return "{KEY MACRO " + std::to_string(low) + "}, key macro " + hex;
    case macro::kAltClass: {
      std::string character;
      // The low byte is a code page 437 character while titles are UTF-8, so it is converted: 65
      // gives "{ALT A}".
      platform::AppendUtf8OfCp437(low, character);
      return "{ALT " + character + "}, Alt with " + character + " " + hex;
    }
    case macro::kVariableClass: return "{VAR " + std::to_string(low) + "}, macro variable " + hex;
    case macro::kCommandClass: return "{MACRO CMD " + std::to_string(low) + "}, " + hex;
  }
  // Both bytes are shown in decimal, the word in hexadecimal: 0x0126, if the test accepts it,
  // reads "WordPerfect character 1,38 0x0126".
  if (macro::IsWordPerfectCharacter(word))
    return "WordPerfect character " + std::to_string(high) + "," + std::to_string(low) + " " + hex;
  return "character " + hex;
}

std::string CommandDetails(const macro::CommandInfo& command) {
  std::string text = command.help.empty() ? std::string() : std::string(command.help) + "\n";
  // Each line that is not empty ends with a line feed, so the parts can be joined without knowing
  // which of them are there.
  for (const std::string& line : {Arguments(command), BlockLine(command), LabelLine(command)})
    if (!line.empty()) text += line + "\n";
  if (!command.confirmed) text += "What WordPerfect does here is not confirmed.\n";
  return text;
}

}  // namespace unixcli::lsp
