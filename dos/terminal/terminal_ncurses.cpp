// Draws the screen and reads keys through ncursesw. OpenTerminal checks the terminfo entry and
// hands out a presenter and a keyboard that refers to it; curses itself starts at the first Show
// or key read. Before each key the keyboard has the presenter draw the screen last shown, then
// passes curses input through a KeyDecoder. Finish leaves curses and writes the last screen as
// ordinary output. The define has to precede <ncurses.h>, which declares the wide-character calls
// only with it.
#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/terminal/key_decoder.h"
#include "dos/terminal/size_notice.h"
#include "dos/terminal/terminal.h"
#include "dos/terminal/terminal_style.h"
#include "posix/program_end.h"
#include "posix/signals.h"
#include "text/cp437.h"

namespace platform {
namespace {

static_assert(curses_key::kDown == KEY_DOWN && curses_key::kUp == KEY_UP &&
              curses_key::kLeft == KEY_LEFT && curses_key::kRight == KEY_RIGHT &&
              curses_key::kHome == KEY_HOME && curses_key::kBackspace == KEY_BACKSPACE &&
              curses_key::F(1) == KEY_F(1) && curses_key::kDc == KEY_DC &&
              curses_key::kIc == KEY_IC && curses_key::kNpage == KEY_NPAGE &&
              curses_key::kPpage == KEY_PPAGE && curses_key::kEnter == KEY_ENTER &&
              curses_key::kA1 == KEY_A1 && curses_key::kA3 == KEY_A3 &&
              curses_key::kC1 == KEY_C1 && curses_key::kC3 == KEY_C3 &&
              curses_key::kBtab == KEY_BTAB && curses_key::kEnd == KEY_END &&
              curses_key::kFind == KEY_FIND && curses_key::kSelect == KEY_SELECT &&
              curses_key::kResize == KEY_RESIZE,
              "key codes differ from <ncurses.h>");

// A terminfo string capability, or null when the terminal lacks it.
const char* Capability(const char* name) {
  // tigetstr gives -1 for a name that is no string capability and null for one the terminal lacks;
  // callers need to test for null alone.
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Terminfo strings go through tputs, which drops or performs their padding.
void Put(const char* capability) {
  if (capability) tputs(capability, 1, putchar);
}

// Rounds down to a count the styles are made for: 256 gives 16, and 4 or a missing number gives 0,
// monochrome.
int ColourCount() {
  if (!Capability("setaf") || !Capability("setab")) return 0;
  int colours = tigetnum("colors");
  return colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
}

// Has to run before newterm, because curses takes its character encoding from the locale. Only
// LC_CTYPE changes, so number formats and the like stay as they were.
void SwitchToUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Asks the system and not COLS, since the last screen may be written without curses ever having
// started.
int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return Screen::kColumns;
}

uint8_t ShownByte(const Cell& cell, const CellStyle& style) { return style.invisible ? ' ' : cell.ch; }

// DECSCUSR values for the capability Ss.
constexpr int kShapeDefault = 0, kShapeBlock = 2, kShapeUnderline = 4;

// Owns both the terminfo entry and the curses screen. The Screen is only borrowed: Show keeps its
// address, so it must stay alive until Finish or the next Show.
class TerminalPresenter : public Presenter {
 public:
  TerminalPresenter(TERMINAL* setup, int colours) : setup_(setup), colours_(colours) {}
  bool IsTerminal() const override { return true; }
  ~TerminalPresenter() override {
    // Still set only when curses was started and Finish has not run since, as when an exception
    // unwinds.
    if (curses_) {
      ForgetTerminal();
      endwin();
      delscreen(curses_);
    }
    del_curterm(setup_);
  }

  void Show(const Screen& screen) override {
    current_ = &screen;
    PrepareForKeys();
  }

  void Finish(const Screen& screen) override;
  bool HasColours() const override { return colours_ > 0; }

  // Called before every key read: ends the program when a signal asked
  // for it, starts curses and pushes the screen last shown.
  void PrepareForKeys() {
    // First, so that a signal already received does not start curses just to end it.
    EndIfRequested();
    if (!curses_) Start();
    if (current_) Draw(*current_);
  }
  void Redraw() {
    // clear also makes the next refresh repaint the whole terminal, which removes what the old
    // size left behind.
    clear();
    if (current_) Draw(*current_);
  }
  void DiscardInput() {
    // flushinp needs a running curses; before that, typed keys wait in the terminal driver.
    if (curses_) flushinp();
    else tcflush(STDIN_FILENO, TCIFLUSH);
  }
  int CtrlEndCode() const { return ctrlEndCode_; }
  // The whole 80 x 25 screen fits; else the size notice stands in its place.
  bool ScreenFits() const { return LINES >= Screen::kRows && COLS >= Screen::kColumns; }

 private:
  void Start();
  void FindCtrlEnd();
  void Draw(const Screen& screen);
  void DrawSizeNotice();
  void PutCell(int row, int column, const Cell& cell);
  short PairFor(int foreground, int background);
  void PlaceCursor(const Screen& screen);
  void SendCursorShape(int shape);
  void PutAttributes(const CellStyle& style) const;
  void LeaveInView(const Screen& screen) const;

  TERMINAL* setup_;  // from the check before curses; asked for capabilities
  int colours_;
  SCREEN* curses_ = nullptr;
  // Null until the first Show and again after Finish.
  const Screen* current_ = nullptr;
  // Indexed by foreground, then background; 0 marks a pair not made yet, which is why numbering
  // starts at 1.
  short pairs_[16][8] = {};
  short nextPair_ = 1;
  int ctrlEndCode_ = 0;
  // -1 here and in the shape means nothing has been sent yet, so the first value differs and goes
  // out.
  int cursorVisibility_ = -1;
  int cursorShape_ = -1;
};

// What endwin would send, for a signal that ends the program at once:
// terminfo strings without their padding.
std::string LeaveBytes() {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
    if (const char* value = Capability(name)) bytes += value;
  if (const char* setShape = Capability("Ss")) bytes += tiparm(setShape, kShapeDefault);
  // Padding is written as $<5>, for example; each such mark is cut out, and one without its
  // closing bracket takes the rest of the string with it.
  for (size_t at; (at = bytes.find("$<")) != std::string::npos;) {
    size_t end = bytes.find('>', at);
    bytes.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  return bytes;
}

void TerminalPresenter::Start() {
  SwitchToUtf8();
  // Handed over before newterm, so the restoring bytes are in place by the time the terminal
  // changes.
  KeepTerminal(STDOUT_FILENO, LeaveBytes());
  // newterm reports failure with null, where initscr would end the program itself.
  curses_ = newterm(nullptr, stdout, stdin);
  if (!curses_) {
    ForgetTerminal();
    std::fputs("The terminal cannot be started.\n", stderr);
    throw ProgramEnd{};
  }
  if (colours_ > 0) {
    start_color();
    use_default_colors();
  }
  // Ctrl-C and its kind then arrive as characters, not signals.
  raw();
  noecho();
  // Without this, curses turns the CR of Enter into LF, and the decoder would give 10 instead of
  // key::kEnter.
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Milliseconds curses waits after an Esc for the rest of a key sequence; a long wait would make
  // the Esc key sluggish.
  set_escdelay(25);
  FindCtrlEnd();
}

// Ctrl-End is the terminfo key kEND5 where the entry has it; xterm and its
// kin send ESC [1;5F, which is taught to curses where the entry lacks it.
void TerminalPresenter::FindCtrlEnd() {
  const char* xtermCtrlEnd = "\033[1;5F";
  const char* fromTerminfo = Capability("kEND5");
  // key_defined is positive only for a string bound to a key; it gives 0 for an unbound one and -1
  // for a mere prefix of longer ones.
  if (fromTerminfo && key_defined(fromTerminfo) > 0) ctrlEndCode_ = key_defined(fromTerminfo);
  else if (key_defined(xtermCtrlEnd) > 0) ctrlEndCode_ = key_defined(xtermCtrlEnd);
  if (ctrlEndCode_ > 0) return;
  ctrlEndCode_ = KEY_MAX + 1;
  define_key(xtermCtrlEnd, ctrlEndCode_);
  if (fromTerminfo) define_key(fromTerminfo, ctrlEndCode_);
}

// Pairs are made as attributes first appear; pair 0 is the terminal's own
// colours (use_default_colors), which grey on black stands for.
short TerminalPresenter::PairFor(int foreground, int background) {
  if (foreground == kTerminalColour) return 0;
  short& pair = pairs_[foreground][background];
  // Once the terminal's pairs are used up, new combinations get pair 0 and appear in the
  // terminal's own colours.
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, short(foreground), short(background));
    pair = nextPair_++;
  }
  return pair;
}

void TerminalPresenter::PutCell(int row, int column, const Cell& cell) {
  CellStyle style = StyleOf(cell.attr, colours_);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colours_ > 0) pair = PairFor(style.foreground, style.background);
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.underline) attributes |= A_UNDERLINE;
  wchar_t glyph[2] = {wchar_t(Cp437ToUnicode(ShownByte(cell, style))), L'\0'};
  cchar_t shown;
  setcchar(&shown, glyph, attributes, pair, nullptr);
  // Curses counts from 0, so row 1, column 1 goes to 0, 0.
  mvadd_wch(row - 1, column - 1, &shown);
}

void TerminalPresenter::Draw(const Screen& screen) {
  if (!ScreenFits()) return DrawSizeNotice();
  // All 2000 cells are set each time; refresh sends only those that differ from what the terminal
  // already shows.
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int column = 1; column <= Screen::kColumns; ++column)
      PutCell(row, column, screen.CellAt(row, column));
  // After the cells, because writing each one moves the cursor.
  PlaceCursor(screen);
  refresh();
  if (screen.CursorVisible()) {
    int height = screen.cursorEnd - (screen.cursorStart & ~Screen::kCursorHiddenBit);
    SendCursorShape(height >= 4 ? kShapeBlock : kShapeUnderline);
  }
}

// Centred in the terminal's colours, the cursor hidden.
void TerminalPresenter::DrawSizeNotice() {
  std::vector<std::string> notice = SizeNoticeLines(COLS, LINES);
  erase();
  attrset(A_NORMAL);
  // Two lines on a terminal 24 rows high start at row 11; a notice taller than the terminal starts
  // at the top and loses its end.
  int top = std::max(0, (LINES - int(notice.size())) / 2);
  for (int i = 0; i < int(notice.size()) && top + i < LINES; ++i)
    mvaddstr(top + i, (COLS - int(notice[size_t(i)].size())) / 2, notice[size_t(i)].c_str());
  if (cursorVisibility_ != 0) curs_set(0);
  // Recorded so that PlaceCursor sees a change and shows the cursor again once the screen fits.
  cursorVisibility_ = 0;
  refresh();
}

void TerminalPresenter::PlaceCursor(const Screen& screen) {
  int visibility = screen.CursorVisible() ? 1 : 0;
  if (visibility != cursorVisibility_) curs_set(visibility);
  cursorVisibility_ = visibility;
  // A cursor at row 26 is drawn at row 25. The inner max keeps the upper bound at 1 or more, as
  // std::clamp requires.
  move(std::clamp(screen.cursorRow, 1, std::max(1, std::min(LINES, Screen::kRows))) - 1,
       std::clamp(screen.cursorColumn, 1, std::max(1, std::min(COLS, Screen::kColumns))) - 1);
}

// Written straight to the terminal, after curses has sent its output.
void TerminalPresenter::SendCursorShape(int shape) {
  const char* setShape = Capability("Ss");
  // Draw runs before every key, so an unchanged shape is not sent again.
  if (!setShape || shape == cursorShape_) return;
  Put(tiparm(setShape, shape));
  std::fflush(stdout);
  cursorShape_ = shape;
}

void TerminalPresenter::PutAttributes(const CellStyle& style) const {
  // Clears the previous style first, because the strings below only switch things on.
  Put(Capability("sgr0"));
  // A colour count above 0 means ColourCount found both setaf and setab, so neither is null here.
  if (colours_ > 0 && style.foreground != kTerminalColour) {
    Put(tiparm(Capability("setaf"), style.foreground));
    Put(tiparm(Capability("setab"), style.background));
  }
  if (style.bold) Put(Capability("bold"));
  if (style.reverse) Put(Capability("rev"));
  if (style.underline) Put(Capability("smul"));
}

// The last screen, written once to the normal screen so that it stays in
// view above the shell's prompt, as a DOS program's screen does.
void TerminalPresenter::LeaveInView(const Screen& screen) const {
  // Cut to a narrower terminal's width, so that rows do not wrap.
  int width = std::min(TerminalColumns(), Screen::kColumns);
  std::fputs("\r", stdout);
  for (int row = 1; row <= RowsLeftInView(screen); ++row) {
    // Empty at the start of each row, so the first cell sends its style again after the reset that
    // ended the row before.
    std::optional<CellStyle> last;
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = screen.CellAt(row, column);
      CellStyle style = StyleOf(cell.attr, colours_);
      if (style != last) PutAttributes(style);
      last = style;
      std::fputs(Cp437ToUtf8(ShownByte(cell, style)).c_str(), stdout);
    }
    // Before the line break, so that a coloured background does not run on into the next line.
    Put(Capability("sgr0"));
    std::fputs("\r\n", stdout);
  }
  std::fflush(stdout);
}

void TerminalPresenter::Finish(const Screen& screen) {
  current_ = nullptr;
  if (curses_) {
    ForgetTerminal();
    // endwin comes before LeaveInView: the text must land on the normal screen, not on the one
    // curses is about to leave.
    endwin();
    if (cursorShape_ >= 0) SendCursorShape(kShapeDefault);
    LeaveInView(screen);
    delscreen(curses_);
    curses_ = nullptr;
    // The terminal newterm made goes with delscreen, so later capability lookups need the earlier
    // entry.
    set_curterm(setup_);
  } else if (!Untouched(screen)) {
    LeaveInView(screen);
  }
}

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalPresenter& terminal) : terminal_(terminal) {}
  int ReadKey() override { return NextKey(true); }
  int PollKey() override { return NextKey(false); }
  void DiscardWaiting() override {
    terminal_.DiscardInput();
    if (decoder_) decoder_->Reset();
  }

 private:
  int NextKey(bool wait);

  TerminalPresenter& terminal_;
  // Made at the first key read, as the Ctrl-End code is known only once curses has started.
  std::optional<KeyDecoder> decoder_;
};

int TerminalKeyboard::NextKey(bool wait) {
  terminal_.PrepareForKeys();
  if (!decoder_) decoder_.emplace(terminal_.CtrlEndCode());
  for (;;) {
    // With an Esc pending, the read only polls. If nothing follows, get_wch gives ERR and Flush
    // returns 27; if c follows at once, Feed makes it Alt-C.
    bool block = wait && !decoder_->Pending();
    timeout(block ? -1 : 0);
    wint_t input = 0;
    // Cleared so that an old EINTR is not taken for an interruption of this read.
    errno = 0;
    int kind = get_wch(&input);
    // A signal may have arrived during the wait, so the request is checked again before the result
    // is used.
    EndIfRequested();
    if (kind == ERR) {
      if (int key = decoder_->Flush(); key && terminal_.ScreenFits()) return key;
      if (!wait) return 0;
      // A poll that found nothing has just flushed the decoder, so the next round blocks; an
      // interrupted wait is simply repeated.
      if (!block || errno == EINTR) continue;
      throw ProgramEnd{};  // the terminal has gone
    }
    if (kind == KEY_CODE_YES && input == KEY_RESIZE) {
      terminal_.Redraw();
      continue;
    }
    if (!terminal_.ScreenFits()) {  // keys typed at the size notice do nothing
      // Otherwise an Esc typed at the notice would turn the first letter after enlarging into an
      // Alt key.
      decoder_->Reset();
      continue;
    }
    if (int key = decoder_->Feed({kind == KEY_CODE_YES, uint32_t(input)})) return key;
  }
}

}  // namespace

std::optional<Console> OpenTerminal(std::string& whyNot) {
  const char* type = std::getenv("TERM");
  std::string named = std::string("The terminal (TERM=") + (type ? type : "") + ")";
  int status = 0;
  // Given a status pointer, setupterm returns its error instead of printing a message and exiting.
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    whyNot = named + " is not known; nothing is drawn.";
    return std::nullopt;
  }
  // Kept because newterm later makes its own entry current; the presenter takes over freeing it.
  TERMINAL* setup = cur_term;
  // The flag gn marks a generic terminal type and hc one that prints on paper.
  if (!Capability("cup") || tigetflag("gn") > 0 || tigetflag("hc") > 0) {
    whyNot = named + " cannot address the cursor; nothing is drawn.";
    del_curterm(setup);
    return std::nullopt;
  }
  auto terminal = std::make_unique<TerminalPresenter>(setup, ColourCount());
  Console console;
  // The keyboard refers to the presenter; Console destroys it first.
  console.keyboard = std::make_unique<TerminalKeyboard>(*terminal);
  // Moving the pointer leaves the presenter itself in place, so the keyboard's reference stays
  // valid.
  console.presenter = std::move(terminal);
  return console;
}

}  // namespace platform
