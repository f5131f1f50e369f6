#pragma once
// lister/: UNL's core: block reader, word renderer, text output; words in, text out.
// May use: macro/ and text/ only; it talks to the world through MacroInput and TextSink.
#include <optional>
#include <string>
#include <string_view>

#include "lister/block_reader.h"
#include "lister/renderer.h"
#include "lister/text_output.h"

namespace lister {

// The lister's state for one run, without files or screen.
struct Lister {
  // linuxText: a lossless ASCII listing written as that Linux text file.
  explicit Lister(OutputMode mode = OutputMode::kDocument, Spelling spelling = Spelling::kDos,
                  std::optional<LinuxText> linuxText = std::nullopt)
      : texts(mode, spelling, linuxText) {
    output.mode = mode;
    output.spelling = spelling;
    output.WriteAs(linuxText);
  }

  // The buffers of the run, obtained once; false when memory is short.
  bool ObtainBuffers() { return output.ObtainBuffer() && read.ObtainBuffer(); }

  MacroReadState read;
  TextOutput output;
  WordTexts texts;
};

// Fixes the output mode for the run; the spelling stays.
void SetOutputMode(Lister& lister, OutputMode mode);

// Reads the next block of the current macro and renders it; true when it
// was the file's last block. block holds the first block (ReadFirstBlock).
bool ListNextBlock(Lister& lister, MacroInput& input, std::string& block);

// The whole listing of a macro held in memory, or nothing when the bytes
// fail the macro test. For tests, fuzzing and benchmarks; the first form
// goes on with the state of a run, as the next file of it.
std::optional<std::string> ListMacroBytes(Lister& lister, std::string_view macro);
std::optional<std::string> ListMacroBytes(std::string_view macro, OutputMode mode,
                                          Spelling spelling = Spelling::kDos);

}  // namespace lister
