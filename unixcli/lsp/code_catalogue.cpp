#include "unixcli/lsp/code_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "compiler/name_table.h"
#include "lister/name_tables.h"
#include "text/text_encoding.h"

namespace unixcli::lsp {
namespace {

using macro::ArgumentShape;
using macro::BlockRole;
using macro::LabelRole;
using macro::Word;

std::string Hex(Word word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", unsigned(word));
  return text;
}

// A key's name as listings spell keys: "{LIST FILES}" as "{List Files}".
std::string KeyCase(std::string_view name) {
  std::string spelled(name);
  for (size_t i = 1; i < spelled.size(); ++i)
    if (std::isalpha(uint8_t(spelled[i])) && std::isalpha(uint8_t(spelled[i - 1])))
      spelled[i] = char(std::tolower(uint8_t(spelled[i])));
  return spelled;
}

bool SameFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y));
         });
}

// The listing's spelling of a named word; another name of the same word
// is spelled in the same manner.
std::string ListingName(const compiler::NamedCode& code, const lister::NameTables& tables) {
  const uint8_t high = macro::HighByte(code.word), low = macro::LowByte(code.word);
  std::string_view listed = code.name;
  if (high == macro::kCommandClass && low < lister::kCommandNameCount)
    listed = tables.commandNames[low].view();
  else if (high == macro::kKeyClass && low < lister::kKeyNameCount)
    listed = tables.keyNames[low].view();
  if (SameFolded(listed, code.name)) return std::string(listed);
  return high == macro::kKeyClass ? KeyCase(code.name) : std::string(code.name);
}

std::string Arguments(const macro::CommandInfo& command) {
  const int n = command.fixedArguments;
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

const std::vector<CodeName>& CodeNames() {
  static const std::vector<CodeName> names = [] {
    lister::NameTables tables = lister::DefaultNameTables();
    lister::UseBlanks(tables);
    std::vector<CodeName> all;
    for (const compiler::NamedCode& code : compiler::kNamedCodes)
      all.push_back({ListingName(code, tables), code.word});
    return all;
  }();
  return names;
}

std::string WordTitle(Word word) {
  const uint8_t high = macro::HighByte(word), low = macro::LowByte(word);
  const std::string hex = Hex(word);
  if (const macro::CommandInfo* command = macro::FindCommand(word))
    return std::string(command->name.empty() ? "{MACRO CMD 60}" : command->name) +
           ", macro command " + hex;
  for (const CodeName& code : CodeNames())
    if (code.word == word)
      return code.name + (high == macro::kVariableClass ? ", macro variable " : ", key ") + hex;
  switch (high) {
    case macro::kKeyClass: return "{KEY CMD " + std::to_string(low) + "}, key " + hex;
    case macro::kKeyMacroClass: return "{KEY MACRO " + std::to_string(low) + "}, key macro " + hex;
    case macro::kAltClass: {
      std::string character;
      platform::AppendUtf8OfCp437(low, character);
      return "{ALT " + character + "}, Alt with " + character + " " + hex;
    }
    case macro::kVariableClass: return "{VAR " + std::to_string(low) + "}, macro variable " + hex;
    case macro::kCommandClass: return "{MACRO CMD " + std::to_string(low) + "}, " + hex;
  }
  if (macro::IsWordPerfectCharacter(word))
    return "WordPerfect character " + std::to_string(high) + "," + std::to_string(low) + " " + hex;
  return "character " + hex;
}

std::string CommandDetails(const macro::CommandInfo& command) {
  std::string text = command.help.empty() ? std::string() : std::string(command.help) + "\n";
  for (const std::string& line : {Arguments(command), BlockLine(command), LabelLine(command)})
    if (!line.empty()) text += line + "\n";
  if (!command.confirmed) text += "What WordPerfect does here is not confirmed.\n";
  return text;
}

}  // namespace unixcli::lsp
