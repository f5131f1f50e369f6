#pragma once
// dos/: the DOS interface: form, boxes, batches, recovery, both drivers and texts, kl.err.
// May use: compiler/, lister/, macro/, text/, posix/, dos/machine/ and dos/terminal/.
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/error_recovery.h"
#include "dos/field_editor.h"
#include "dos/file_selection.h"
#include "dos/machine/machine.h"
#include "dos/message_box.h"
#include "dos/palette.h"
#include "dos/program_texts.h"

namespace dos {

// Flags and names set by the command line.
struct RunOptions {
  std::string sourceName;       // command-line source name, upper case
  std::string destinationName;  // command-line destination name
  bool namesFromCommandLine = false;
  bool pauseToVerify = false;          // /P
  bool verifyBeforeOverwrite = false;  // /V
  bool noReport = false;               // /N, KL
  bool asciiOutput = false;            // /A, UNL
};

// What a program's source test found in the file just opened as file 1.
struct SourceVerdict {
  enum Kind { kAccepted, kEmpty, kRefused };  // kEmpty: the error recorded is reported
  Kind kind = kAccepted;
  std::string reason;  // for a refusal: " does not appear to be ..."
};

struct FrontEnd;

// What a program's core found at the start of its source.
enum class SourceFinding { kUsable, kEmpty, kOtherFormat, kEncrypted };

// Both programs' verdict on a finding. After a device failure the error is
// reported whatever was found; an empty source raises error 77; one of
// another format is refused in the words of the program's format
// ("document", "macro").
SourceVerdict JudgeSource(FrontEnd& fe, SourceFinding finding, std::string_view format);

// The program behind the front end; every call names the front end it serves.
class ProgramHooks {
 public:
  virtual ~ProgramHooks() = default;
  // Start-up, before the memory check: reserve what the whole run needs.
  virtual bool ReserveBuffers(FrontEnd&) { return true; }
  // Examines the source just opened as file 1: records its length, reads its
  // first block into text; an empty file raises 77.
  virtual SourceVerdict ExamineSource(FrontEnd& fe, std::string& text) = 0;
  // ReportError has closed every file.
  virtual void AfterFilesClosed(FrontEnd&) {}
  // The word at macro::kFileTypeOffset of what the program writes
  // (macro::kMacroFileType, macro::kDocumentFileType), or 0 for plain text.
  virtual uint16_t OutputFileType(FrontEnd&) { return 0; }
};

// The front end's state for one program run.
struct FrontEnd {
  FrontEnd(platform::Machine& m, const ProgramTexts& t, ProgramHooks& h)
      : machine(m), texts(t), hooks(h) {}

  platform::Machine& machine;
  const ProgramTexts& texts;
  ProgramHooks& hooks;
  RunOptions options;
  Palette palette = Palette::Colour();
  uint8_t savedUserAttribute = 0x07;
  MessageBox box;
  EditorState editor;
  Selection selection;
  Recovery recovery;

  platform::Screen& screen() { return machine.screen; }
};

// The screen colour (slot 0) is the current text colour.
void PrintAt(FrontEnd& fe, const std::string& text, int row, int column);
// Blanks the whole screen in the screen colour and homes the cursor.
void ClearScreen(FrontEnd& fe);
// Discards waiting keys, then waits for one.
int WaitKey(FrontEnd& fe);
// A waiting key, or 0.
int PollKey(FrontEnd& fe);

}  // namespace dos
