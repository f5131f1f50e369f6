#pragma once
#include <string>

#include "dos/front_end.h"
#include "dos/unloom_files.h"
#include "lister/listing.h"

namespace lister {

// Everything the lister keeps for a run of the program: its state, the
// macro and text files as input and output, and the block buffer.
struct ListerRun {
  explicit ListerRun(platform::Files& files);
  ListerRun(const ListerRun&) = delete;
  ListerRun& operator=(const ListerRun&) = delete;
  // The buffers of the whole run, obtained once; false when memory is short.
  bool ObtainBuffers();

  Lister lister;
  FileInput input;
  FileSink sink;
  std::string block;
};

// The macro test on the file just opened as the source: its length, its
// first block into block, error 77 when it is empty, a refusal when it is
// not a macro.
dos::SourceVerdict TestMacro(dos::FrontEnd& fe, ListerRun& run, std::string& block);

// Lists the pair just opened and closes the text file; false when an error
// was found after a block and reported.
bool ListMacro(dos::FrontEnd& fe, ListerRun& run);

// Lists pair after pair until the file selection has nothing left or a
// single pair is done.
void RunDriverLoop(dos::FrontEnd& fe, ListerRun& run);

}  // namespace lister
