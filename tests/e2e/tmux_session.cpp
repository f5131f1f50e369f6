/*
 * Runs a program inside a private tmux server and reads back what its terminal shows. Every action
 * is a separate run of the tmux client, started without a shell, whose standard output is the
 * answer; the socket path set by the constructor ties these runs to one server. Start must come
 * before keys, captures or queries, since it creates the session they all name. A capture is text
 * with escape sequences, which the parser turns into rows of glyphs with DOS attributes by
 * carrying one pen through it. Waiting means capturing again and again until the picture satisfies
 * a condition and stands still.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// Runs a program (no shell) and returns what it wrote on standard output.
std::string Run(const std::vector<std::string>& argv, int* status = nullptr) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    // The strings belong to argv, which outlives the call; execvp wants non-const pointers and a
    // null pointer at the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit leaves without running the exit handlers copied from
    // the test process, and the status 127 is what makes Available answer false when there is no
    // tmux.
    _exit(127);
  }
  // The parent's copy of the write end must go first, or the read below would never see the end of
  // the output.
  close(out[1]);
  std::string text;
  char buffer[4096];
  // Read to the end before waiting for the child: one that fills the pipe would block, and waitpid
  // would then never return.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int result = 0;
  waitpid(child, &result, 0);
  if (status) *status = result;
  return text;
}

// Nothing is special to sh inside single quotes except the quote itself, which is closed, escaped
// and opened again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// DOS colour numbers of the ANSI colours 0 - 7 (the map is its own inverse).
constexpr int kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours and styles in force at one point of a capture. The defaults, 7 on 0, make attribute
// 0x07, the same as a blank PaneCell.
struct Pen {
  int foreground = 7, background = 0;
  bool bold = false, reverse = false, underline = false;

  void Apply(const std::vector<int>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
      int p = params[i];
      if (p == 0) *this = Pen{};
      else if (p == 1) bold = true;
      else if (p == 22) bold = false;
      else if (p == 4) underline = true;
      else if (p == 24) underline = false;
      else if (p == 7) reverse = true;
      else if (p == 27) reverse = false;
      else if (p >= 30 && p <= 37) foreground = kDosColour[p - 30];
      else if (p == 39) foreground = 7;
      else if (p >= 40 && p <= 47) background = kDosColour[p - 40];
      else if (p == 49) background = 0;
      else if (p >= 90 && p <= 97) foreground = kDosColour[p - 90] + 8;
      else if (p >= 100 && p <= 107) background = kDosColour[p - 100];
      else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
        // The 256-colour form: 38;5;12 gives kDosColour[4] + 8 = 9. Numbers from 16 up have no DOS
        // counterpart here and read as 7; a background keeps only its low three bits.
        int n = params[i + 2];
        int colour = n < 8 ? kDosColour[n] : n < 16 ? kDosColour[n - 8] + 8 : 7;
        if (p == 38) foreground = colour;
        else background = colour & 7;
        // Skips the 5 and the colour number, which would otherwise be taken as styles of their
        // own: the last number of 38;5;1 would switch bold on.
        i += 2;
      }
    }
  }

  // Bold is applied before the swap, and the swapped background loses the bright bit. Bold white
  // on blue (1;37;44) gives 15 on 1, so 0x1F; the default pen reversed gives 0x70. Underline
  // counts only on plain 7 on 0, where it reads as 0x01.
  uint8_t Attribute() const {
    int fg = foreground, bg = background;
    if (bold && fg < 8) fg += 8;
    if (reverse) {
      int was = fg;
      fg = bg;
      bg = was & 7;
    }
    if (underline && fg == 7 && bg == 0) fg = 1;
    return uint8_t(bg << 4 | fg);
  }
};

size_t Utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

// The pen is kept across line ends, so a colour set on one row holds on the next until it is
// changed. Each character becomes one cell, which makes the index in a row the column less 1.
PaneScreen PaneScreen::Parse(const std::string& capture) {
  PaneScreen screen;
  Pen pen;
  screen.rows_.emplace_back();
  for (size_t i = 0; i < capture.size();) {
    char c = capture[i];
    if (c == '\n') {
      screen.rows_.emplace_back();
      ++i;
    } else if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHJKmsu", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::vector<int> params;
        std::string body = capture.substr(i + 2, end - i - 2);
        size_t start = 0;
        // The body runs at least once, so an empty sequence (ESC [ m) still yields one 0, which
        // resets the pen; "1;31" yields 1 and 31.
        do {
          size_t semi = body.find(';', start);
          std::string field = body.substr(start, semi == std::string::npos ? semi : semi - start);
          params.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
          start = semi == std::string::npos ? semi : semi + 1;
        } while (start != std::string::npos);
        pen.Apply(params);
      }
      i = end + 1;
    } else if (c == '\033') {
      i += 2;  // a character set switch and the like
    } else {
      size_t length = Utf8Length(static_cast<unsigned char>(c));
      screen.rows_.back().push_back({capture.substr(i, length), pen.Attribute()});
      i += length;
    }
  }
  return screen;
}

const PaneCell& PaneScreen::At(int row, int column) const {
  // Static because At returns a reference. Places outside the capture read as this blank, so
  // callers need no bounds checks on short rows.
  static const PaneCell kBlank;
  if (row < 1 || row > int(rows_.size())) return kBlank;
  const std::vector<PaneCell>& cells = rows_[size_t(row - 1)];
  return column >= 1 && column <= int(cells.size()) ? cells[size_t(column - 1)] : kBlank;
}

std::string PaneScreen::Text(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += At(row, column + i).glyph;
  return text;
}

std::string PaneScreen::Row(int row) const {
  std::string text = Text(row, 1, 200);
  // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

uint8_t PaneScreen::Attr(int row, int column) const { return At(row, column).attr; }

// Searches row by row, so text that wraps onto the next row is not found.
bool PaneScreen::Contains(const std::string& text) const {
  for (int row = 1; row <= int(rows_.size()); ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

std::string PaneScreen::Dump() const {
  std::string text;
  for (int row = 1; row <= int(rows_.size()); ++row) text += Row(row) + "\n";
  return text;
}

TmuxSession::TmuxSession() {
  // An array and not a string literal, since mkdtemp writes the chosen name over the X's.
  char pattern[] = "/tmp/kl-e2e-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  socket_ = directory_ + "/tmux";
}

TmuxSession::~TmuxSession() {
  int status = 0;
  // The server is stopped while its socket still exists; once the directory is removed, no client
  // could reach it.
  Run({"tmux", "-S", socket_, "kill-server"}, &status);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

bool TmuxSession::Available() {
  int status = 0;
  Run({"tmux", "-V"}, &status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) const {
  // The options that choose the server and the empty configuration have to stand before the tmux
  // command. The exit status is dropped, so a failed command shows only as missing output.
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  return Run(arguments);
}

void TmuxSession::Start(const std::string& program, const std::string& arguments,
                        const std::string& term, int columns, int rows) {
  // The ";" makes printf run whether the program succeeded or not, and the sleep keeps the pane
  // open for later captures. The arguments go in unquoted so that sh splits them into words.
  std::string command = "cd " + ShellQuoted(directory_) + " && TERM=" + term + " " +
                        ShellQuoted(program) + " " + arguments +
                        "; printf '[exit %d]' $?; exec sleep 600";
  Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s",
        "e2e", command});
}

void TmuxSession::SendKeys(const std::string& keyName) { Tmux({"send-keys", "-t", "e2e", keyName}); }

// With -l tmux types the characters as they are; without it "Up" would be the arrow key.
void TmuxSession::SendText(const std::string& text) { Tmux({"send-keys", "-t", "e2e", "-l", text}); }

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

PaneScreen TmuxSession::Capture() const {
  // -e keeps the escape sequences that Parse reads colours from, and -N keeps blanks at the end of
  // a row, which may be coloured.
  return PaneScreen::Parse(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "e2e"}));
}

bool TmuxSession::WaitFor(const std::function<bool(const PaneScreen&)>& condition,
                          PaneScreen& last, std::chrono::milliseconds deadline) const {
  auto end = std::chrono::steady_clock::now() + deadline;
  // before starts with no rows while a parsed capture has at least one, so success takes two
  // captures or more. The deadline is checked after a capture, so last is filled even on failure.
  for (PaneScreen before;; before = last) {
    last = Capture();
    if (condition(last) && last == before) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::WaitForText(const std::string& text, PaneScreen& last) const {
  return WaitFor([&](const PaneScreen& s) { return s.Contains(text); }, last);
}

pid_t TmuxSession::ProgramPid() const {
  // The pane's own process is the shell; its first child is read from Linux's /proc. With no child
  // the read fails and the result is 0.
  std::string shell = Tmux({"display-message", "-p", "-t", "e2e", "#{pane_pid}"});
  std::ifstream children("/proc/" + std::to_string(std::atoi(shell.c_str())) + "/task/" +
                         std::to_string(std::atoi(shell.c_str())) + "/children");
  pid_t pid = 0;
  children >> pid;
  return pid;
}

bool TmuxSession::AlternateScreenOn() const {
  return Tmux({"display-message", "-p", "-t", "e2e", "#{alternate_on}"}).substr(0, 1) == "1";
}

bool TmuxSession::LineModeOn() const {
  std::string tty = Tmux({"display-message", "-p", "-t", "e2e", "#{pane_tty}"});
  while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r')) tty.pop_back();
  // O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal.
  int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  termios settings{};
  bool got = fd >= 0 && tcgetattr(fd, &settings) == 0;
  if (fd >= 0) close(fd);
  return got && (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO);
}

std::string TmuxSession::CursorPosition() const {
  std::string xy = Tmux({"display-message", "-p", "-t", "e2e", "#{cursor_y} #{cursor_x}"});
  int row = 0, column = 0;
  std::sscanf(xy.c_str(), "%d %d", &row, &column);
  // tmux counts from 0: its "20 5" becomes "21,6".
  return std::to_string(row + 1) + "," + std::to_string(column + 1);
}

}  // namespace e2e
