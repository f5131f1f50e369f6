// CheckName over a small scratch tree, fed random file names.
//
// Input: one control byte, then the file name.
//   bit 0     the name as raw bytes (else upper-cased and
//             blank-squeezed, as the form and the command line pass it)
//   bits 1-2  how a message box is answered: Enter; Esc, then a key that
//             continues; Esc twice (the program ends); an extended key
//   bit 3     the texts of UNL (else KL)
// Seeds are text files: "0SUB\FILE.TXT" is a formed name answered by Enter.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "dos/front_end.h"
#include "dos/keyloom.h"
#include "dos/machine/directory_listings.h"
#include "dos/machine/dos_names.h"
#include "dos/machine/machine.h"
#include "dos/name_check.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "dos/unloom.h"
#include "posix/program_end.h"
#include "tests/support/no_hooks.h"
#include "tests/support/script_keyboard.h"
#include "text/dos_text.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

// Made once per process under /tmp, removed at exit: directories SUB,
// SUB/INNER, lower, D.X, NUL, a long one, files FILE.TXT, SUB/F.TXT, CONX.
class ScratchTree {
 public:
  ScratchTree() {
    char name[] = "/tmp/cnfXXXXXX";
    if (!mkdtemp(name)) std::abort();
    root_ = name;
    for (const char* dir : {"SUB/INNER", "lower", "D.X", "NUL", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"})
      fs::create_directories(root_ / dir);
    for (const char* file : {"FILE.TXT", "SUB/F.TXT", "CONX"}) std::ofstream(root_ / file) << "x";
  }
  ~ScratchTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// The working directory is the scratch tree while one input runs, so that
// libFuzzer's own files land where it was started.
class InTree {
 public:
  explicit InTree(const fs::path& root) : saved_(fs::current_path()) { fs::current_path(root); }
  ~InTree() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

std::string Formed(const std::string& raw) {
  return dos::SqueezeBlanks(platform::UpperAscii(raw));
}

[[noreturn]] void Fail(const char* what, const std::string& fileSpec) {
  std::fprintf(stderr, "invariant broken: %s; fileSpec \"%s\"\n", what, fileSpec.c_str());
  std::abort();
}

// The check's own listings, apart from the program's: kept from input to
// input, since the tree does not change.
platform::DirectoryListings checkListings;

void CheckAccepted(const dos::CheckedName& n, const std::string& fileSpec, int boxes) {
  if (n.fullName != n.drive + n.directory + n.filePart) Fail("full name is not its parts", fileSpec);
  if (n.drive.size() != 2 || n.drive[1] != ':') Fail("drive is not a letter and a colon", fileSpec);
  if (n.directory.empty() || n.directory.front() != '\\' || n.directory.back() != '\\')
    Fail("directory does not begin and end with a backslash", fileSpec);
  if (n.filePart.find('\\') != std::string::npos) Fail("file part holds a backslash", fileSpec);
  if (n.directory.size() > 1 &&
      platform::CountSubdirectories(n.drive + n.directory.substr(0, n.directory.size() - 1),
                                    checkListings) < 1)
    Fail("accepted directory does not exist", fileSpec);
  if (boxes != 0) Fail("a box was shown for an accepted name", fileSpec);
}

// Counts the message boxes; the screens shown are not kept.
class BoxCounter : public platform::Presenter {
 public:
  void BoxText(const std::string&) override { ++boxes; }
  int boxes = 0;
};

// The program state for a run of inputs: one machine, a front end with the
// texts of each program. The file listings it has read stay with it, as in
// a program run. A front end that has ended the program is made afresh, on
// a blank screen.
struct Rig {
  testing_support::ScriptKeyboard keys;
  BoxCounter view;
  std::ostringstream out;
  platform::Machine machine{keys, view, out};
  testing_support::NoHooks hooks;
  std::optional<dos::FrontEnd> keyloom, unloom;

  dos::FrontEnd& For(bool unl) {
    std::optional<dos::FrontEnd>& fe = unl ? unloom : keyloom;
    if (!fe) fe.emplace(machine, unl ? programs::kUnloomTexts : programs::kKeyloomTexts, hooks);
    return *fe;
  }
  void Ended(bool unl) {
    (unl ? unloom : keyloom).reset();
    machine.screen = {};
  }
};

void CheckRejected(const dos::CheckedName& n, const std::string& fileSpec, int boxes) {
  if (n.fullName != fileSpec) Fail("rejection does not give the input back", fileSpec);
  if (boxes == 0) Fail("rejected without a box", fileSpec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchTree tree;
  static Rig rig;
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string fileSpec = (control & 1) ? raw : Formed(raw);
  const int answer = (control >> 1) & 3;
  const bool ends = answer == 2;
  const bool unl = control & 8;

  testing_support::ScriptKeyboard& keys = rig.keys;
  keys = {};
  switch (answer) {
    case 0: keys.Type(key::kEnter); break;
    case 1: keys.Type(key::kEsc); keys.Type('n'); break;
    case 2: keys.Type(key::kEsc); keys.Type(key::kEsc); break;
    default: keys.Type(key::kF1); break;
  }
  int& boxes = rig.view.boxes;
  boxes = 0;
  dos::FrontEnd& fe = rig.For(unl);

  InTree inTree(tree.root());
  try {
    dos::CheckedName n = dos::CheckName(fe, fileSpec);
    if (n.error) CheckRejected(n, fileSpec, boxes);
    else CheckAccepted(n, fileSpec, boxes);
    if (!n.error) {
      // An accepted name, checked again, is accepted as it stands.
      dos::CheckedName again = dos::CheckName(fe, n.fullName);
      if (again.error || again.fullName != n.fullName || again.directory != n.directory ||
          again.filePart != n.filePart)
        Fail("an accepted full name is not accepted unchanged", fileSpec);
    }
  } catch (const platform::ProgramEnd&) {
    if (!ends) Fail("program ended without Esc twice", fileSpec);
    if (boxes < 3) Fail("program ended without reject, quit and farewell boxes", fileSpec);
    rig.Ended(unl);
  }
  return 0;
}
