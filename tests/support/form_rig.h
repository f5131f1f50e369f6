#pragma once
// Scenarios of the file form in process: a scratch directory, scripted keys,
// a stand-in driver that copies each source into its destination, and the
// screen as it was whenever the script asked for a snapshot.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dos/error_recovery.h"
#include "dos/file_selection.h"
#include "dos/front_end.h"
#include "dos/startup.h"
#include "posix/program_end.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace testing_support {

// A key code no keyboard produces: the screen is recorded, the next key read.
constexpr int kSnap = 0x7FFF;

using ScreenRows = std::array<std::string, 26>;  // rows 1 to 25

class SnapKeyboard : public platform::Keyboard {
 public:
  const platform::Screen* screen = nullptr;
  void Type(int key) { script_.Type(key); }
  void TypeText(const char* text) { script_.TypeText(text); }
  void TypeAhead(int key) { script_.TypeAhead(key); }
  int ReadKey() override {
    for (;;) {
      int key = script_.ReadKey();
      if (key != kSnap) return key;
      ScreenRows rows;
      for (int r = 1; r <= platform::Screen::kRows; ++r) rows[size_t(r)] = screen->RowText(r);
      snapshots.push_back(rows);
    }
  }
  int PollKey() override { return script_.PollKey(); }
  void DiscardWaiting() override { script_.DiscardWaiting(); }
  std::vector<ScreenRows> snapshots;

 private:
  ScriptKeyboard script_;
};

// The source test of the stand-in programs: the first block is read; an empty
// file raises 77; a file that begins with "REFUSE" is refused.
class RigHooks : public dos::ProgramHooks {
 public:
  explicit RigHooks(std::string reason) : reason_(std::move(reason)) {}
  dos::SourceVerdict ExamineSource(dos::FrontEnd& fe, std::string& text) override {
    platform::Files& files = fe.machine.files;
    int64_t length = files.Length(platform::Files::kSource);
    text.assign(size_t(std::min<int64_t>(length, 4096)), '\0');
    files.Read(platform::Files::kSource, text.data(), text.size());
    if (length == 0) {
      fe.machine.error.Override(platform::ErrorState::kEmptyFile);
      return {dos::SourceVerdict::kEmpty, ""};
    }
    if (text.rfind("REFUSE", 0) == 0) return {dos::SourceVerdict::kRefused, reason_};
    return {};
  }

 private:
  std::string reason_;
};

struct FormRig {
  FormRig(const dos::ProgramTexts& texts, std::string reason)
      : hooks(std::move(reason)), fe(machine, texts, hooks) {
    keys.screen = &machine.screen;
  }

  ScratchDir dir;
  SnapKeyboard keys;
  RecordingPresenter presenter;
  std::ostringstream out;
  platform::Machine machine{keys, presenter, out};
  RigHooks hooks;
  dos::FrontEnd fe;
  std::string text;
  dos::SelectionStatus status = dos::SelectionStatus::kSingle;
  std::vector<int> statuses;           // after every call
  bool ended = false;                  // the program ended (quit confirmed)
  std::function<void(int)> afterCall;  // after the n-th pair is converted
  std::vector<uint16_t> failures;      // error numbers of the first conversions, 0 for none

  // Start-up with the command tail, then the driver's loop: each pair is
  // copied, "OUT:" in front, until a single pair or the end of a batch.
  void Run(const std::string& commandTail = "") {
    machine.commandTail = commandTail;
    try {
      dos::StartUp(fe);
      for (;;) {
        dos::SelectNextFile(fe, text, status);
        statuses.push_back(int(status));
        if (status == dos::SelectionStatus::kFinished) break;
        bool converted = Convert();
        if (afterCall) afterCall(int(statuses.size()));
        if (!converted) {
          dos::ReportError(fe);
          continue;
        }
        if (status == dos::SelectionStatus::kSingle) break;
      }
    } catch (const platform::ProgramEnd&) {
      ended = true;
    }
  }
  // False after a failure: the first conversions record failures[i] as if
  // the system had reported it, with the destination half written.
  bool Convert() {
    platform::Files& files = machine.files;
    if (!failures.empty()) {
      uint16_t failure = failures.front();
      failures.erase(failures.begin());
      if (failure != 0) {
        files.Write(platform::Files::kDestination, "half", 4);
        machine.error.Override(failure);
        return false;
      }
    }
    std::string bytes = text;
    int64_t rest = files.Length(platform::Files::kSource) - int64_t(text.size());
    std::string more(size_t(std::max<int64_t>(rest, 0)), '\0');
    files.Read(platform::Files::kSource, more.data(), more.size());
    bytes = "OUT:" + bytes + more;
    files.Write(platform::Files::kDestination, bytes.data(), bytes.size());
    files.Close(platform::Files::kDestination);
    files.CloseAll();
    return true;
  }

  // The whole program instead of the stand-in driver.
  void RunProgram(void (*program)(platform::Machine&), const std::string& commandTail = "") {
    machine.commandTail = commandTail;
    try {
      program(machine);
    } catch (const platform::ProgramEnd&) {
      ended = true;
    }
  }
  std::string Row(int row) const { return machine.screen.RowText(row); }
};

// A row of the file form: the outer frame, the form's frame and the text
// that starts at column 5.
inline std::string FormRow(const std::string& text) {
  std::string inside = text.substr(0, 72);
  inside.resize(72, ' ');
  return "\xB3  \xB3" + inside + "\xB3  \xB3";
}

// The text of a field of width at column 18 (or 28): name padded.
inline std::string Padded(const std::string& text, size_t width) {
  std::string s = text;
  s.resize(std::max(width, s.size()), ' ');
  return s;
}

// Keys in a script: text is typed, and these stand for the keys named.
const std::string kEnter = "\r", kEsc = "\x1b", kAltC = "\x01", kUp = "\x02", kSnapKey = "\x04";

inline void TypeScript(FormRig& rig, const std::string& script) {
  for (unsigned char c : script) {
    if (c == 0x01) rig.keys.Type(platform::key::kAltC);
    else if (c == 0x02) rig.keys.Type(platform::key::kUp);
    else if (c == 0x04) rig.keys.Type(kSnap);
    else rig.keys.Type(c);
  }
}

// "{DIR}" stands for the scratch directory the DOS way, "{PATH}" for the
// same without its drive.
inline std::string Expand(std::string text, const std::string& dir) {
  for (size_t at; (at = text.find("{DIR}")) != std::string::npos;) text.replace(at, 5, dir);
  for (size_t at; (at = text.find("{PATH}")) != std::string::npos;)
    text.replace(at, 6, dir.substr(2));
  return text;
}

// Every file and folder under root (folders end in "/") with its bytes.
inline std::map<std::string, std::string> FilesIn(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string name = std::filesystem::relative(e.path(), root).string();
    if (e.is_directory()) {
      files[name + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

// Files before, keys, and what must come of them; a table names only the
// fields that differ from these defaults.
struct Scenario {
  const char* what;
  std::map<std::string, std::string> files{};  // a name ending in "/" is a folder
  const char* commandTail = "";
  std::string script{};
  std::map<std::string, std::string> expected{};  // every file afterwards
  std::vector<std::string> boxes{};               // "{DIR}" for the scratch directory
  std::vector<int> statuses{};                    // after every SelectNextFile
  bool ended = false;                             // the program ended (quit confirmed)
};

inline void RunScenario(const dos::ProgramTexts& texts, const std::string& reason,
                        const Scenario& c) {
  SCOPED_TRACE(c.what);
  FormRig rig(texts, reason);
  for (const auto& [name, bytes] : c.files) {
    if (name.back() == '/') std::filesystem::create_directory(rig.dir.path() + "/" + name);
    else rig.dir.Write(name, bytes);
  }
  TypeScript(rig, c.script);
  rig.Run(c.commandTail);
  std::vector<std::string> boxes;
  for (const std::string& b : c.boxes) boxes.push_back(Expand(b, rig.dir.Dos()));
  EXPECT_EQ(rig.presenter.boxes, boxes);
  EXPECT_EQ(FilesIn(rig.dir.path()), c.expected);
  EXPECT_EQ(rig.statuses, c.statuses);
  EXPECT_EQ(rig.ended, c.ended);
}

}  // namespace testing_support
