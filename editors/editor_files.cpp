// editors/: the vim plugin, the VS Code extension, and this writer of their name lists.
// May use: compiler/ (the name table) and macro/ only, through their public headers.
// Writes the editor files whose name lists come from KL's name table: a
// template's @COMMANDS@, @KEYS@ and @VARIABLES@ become alternations of the
// names, escaped for the regular expressions of the output (a .vim file:
// vim's magic patterns; a .json file: Oniguruma inside a JSON string).
//
//   editor_files TEMPLATE OUTPUT
//   editor_files --names OUTPUT     every name with its braces, one a line
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "compiler/name_table.h"

namespace {

enum class Dialect { kVim, kJson };

std::string EscapeForVim(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::string_view("\\.*[~^$").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string EscapeForJson(std::string_view name) {
  std::string regex;
  for (char c : name) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) regex += '\\';
    regex += c;
  }
  std::string out;
  for (char c : regex) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// The names of one class of words, without braces, joined by the dialect's "or".
std::string Alternation(uint8_t wordClass, Dialect dialect) {
  std::string out;
  for (const compiler::NamedCode& code : compiler::kNamedCodes) {
    if (macro::HighByte(code.word) != wordClass) continue;
    const std::string_view name = code.name.substr(1, code.name.size() - 2);
    if (!out.empty()) out += dialect == Dialect::kVim ? "\\|" : "|";
    out += dialect == Dialect::kVim ? EscapeForVim(name) : EscapeForJson(name);
  }
  return out;
}

// Every name belongs to one of the three classes the templates name.
bool EveryNameClassed() {
  for (const compiler::NamedCode& code : compiler::kNamedCodes) {
    const uint8_t c = macro::HighByte(code.word);
    if (c != macro::kCommandClass && c != macro::kKeyClass && c != macro::kVariableClass) {
      std::cerr << "editor_files: no class for " << code.name << "\n";
      return false;
    }
    // The vim templates quote their patterns with ' and the grammar its with ".
    if (code.name.find_first_of("'\n") != std::string_view::npos) {
      std::cerr << "editor_files: a name the templates cannot quote: " << code.name << "\n";
      return false;
    }
  }
  return true;
}

bool ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  bool found = false;
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
    found = true;
  }
  return found;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::cerr << "editor_files: cannot write " << path << "\n";
  return bool(out);
}

int WriteNames(const std::string& path) {
  std::string text;
  for (const compiler::NamedCode& code : compiler::kNamedCodes) {
    text += code.name;
    text += '\n';
  }
  return WriteFile(path, text) ? 0 : 1;
}

int Expand(const std::string& templatePath, const std::string& outputPath) {
  std::ifstream in(templatePath, std::ios::binary);
  if (!in) {
    std::cerr << "editor_files: cannot read " << templatePath << "\n";
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  const bool json = outputPath.ends_with(".json");
  const Dialect dialect = json ? Dialect::kJson : Dialect::kVim;
  const struct {
    std::string_view placeholder;
    uint8_t wordClass;
  } lists[] = {{"@COMMANDS@", macro::kCommandClass},
               {"@KEYS@", macro::kKeyClass},
               {"@VARIABLES@", macro::kVariableClass}};
  for (const auto& list : lists) {
    if (!ReplaceAll(text, list.placeholder, Alternation(list.wordClass, dialect))) {
      std::cerr << "editor_files: " << templatePath << " lacks " << list.placeholder << "\n";
      return 1;
    }
  }
  return WriteFile(outputPath, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: editor_files TEMPLATE OUTPUT | editor_files --names OUTPUT\n";
    return 2;
  }
  if (!EveryNameClassed()) return 1;
  const std::string first = argv[1];
  return first == "--names" ? WriteNames(argv[2]) : Expand(first, argv[2]);
}
