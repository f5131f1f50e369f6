#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "macro/commands.h"
#include "macro/words.h"

namespace unixcli::lsp {

// A name KL knows, spelled as a listing spells it ("{Home}", "{END IF}").
struct CodeName {
  std::string name;
  macro::Word word;
};

// Every name KL reads, in the catalogue's order.
const std::vector<CodeName>& CodeNames();

// One line on what a word is: "{IF}, macro command 0xFC15".
std::string WordTitle(macro::Word word);
// What a command takes and how it closes, a line each; empty for other words.
std::string CommandDetails(const macro::CommandInfo& command);

}  // namespace unixcli::lsp
