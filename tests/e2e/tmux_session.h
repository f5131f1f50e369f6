#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// One cell of a captured pane: its character (UTF-8) and its colours
// turned back into a DOS attribute (reverse video reads as 0x70, bold as
// the bright foreground, underline as 0x01).
struct PaneCell {
  std::string glyph = " ";
  uint8_t attr = 0x07;
  bool operator==(const PaneCell&) const = default;
};

// What a pane showed, rows and columns counted from 1.
class PaneScreen {
 public:
  static PaneScreen Parse(const std::string& captureWithEscapes);
  // The glyphs of length cells from (row, column).
  std::string Text(int row, int column, int length) const;
  std::string Row(int row) const;  // trailing blanks removed
  uint8_t Attr(int row, int column) const;
  bool Contains(const std::string& text) const;
  std::string Dump() const;  // every row, for failure messages
  bool operator==(const PaneScreen&) const = default;

 private:
  const PaneCell& At(int row, int column) const;
  std::vector<std::vector<PaneCell>> rows_;
};

// A tmux server of its own (private socket, no configuration) running one
// command in an 80 x 25 window (or one of another size). The command runs under sh; when it ends,
// the pane shows "[exit N]" and stays open. The server dies with the object.
class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();
  // The working directory the command runs in.
  const std::string& Directory() const { return directory_; }

  // Runs the program with its arguments (as sh words) under the given TERM,
  // in a window of the given size.
  void Start(const std::string& program, const std::string& arguments,
             const std::string& term = "tmux-256color", int columns = 80, int rows = 25);
  void SendKeys(const std::string& keyName);   // a tmux key name: "Up", "C-End"
  void SendText(const std::string& text);      // typed literally
  void Resize(int columns, int rows);
  PaneScreen Capture() const;
  // Captures until the condition holds on a settled pane (two captures in
  // a row alike) or the deadline passes; the last capture is left in last.
  bool WaitFor(const std::function<bool(const PaneScreen&)>& condition, PaneScreen& last,
               std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
  bool WaitForText(const std::string& text, PaneScreen& last) const;
  bool WaitForExit(PaneScreen& last) const { return WaitForText("[exit 0]", last); }
  // The process id of the running program (the child of the pane's shell).
  pid_t ProgramPid() const;
  bool AlternateScreenOn() const;
  // The pane's terminal reads whole lines and echoes them, as a shell left it.
  bool LineModeOn() const;
  // Where the terminal's cursor is, as "row,column" counted from 1.
  std::string CursorPosition() const;

 private:
  std::string Tmux(std::vector<std::string> arguments) const;
  std::string directory_;
  std::string socket_;
};

}  // namespace e2e
