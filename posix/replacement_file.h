#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "posix/regular_files.h"

namespace platform {

// A new file written beside its destination, which takes the destination's
// place only when it is complete (Commit) and is removed otherwise, so an
// existing destination stays exactly as it was after any failure.
//
// A destination that is a link stays a link: the file is made beside the
// link's final target and replaces that (a dangling link gets its target
// made). A link in a sticky folder that anyone may write to is followed only
// when the folder's owner or the user owns it, the rule the kernel's
// protected_symlinks applies. A replaced file's permission bits carry over
// only when the user owns it, and never the setuid, setgid and sticky bits;
// otherwise the file gets the usual mode from the umask.
//
// Every step works on the destination's folder held open, so a folder
// renamed meanwhile still receives the file and loses no temporary one.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { Abandon(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Finds where the file goes and what is there now. 0, or the errno of the
  // failure; reason() words a failure that the errno alone would not.
  int Resolve(const std::string& hostPath);
  // What the destination holds now (followed through links), if anything.
  const std::optional<struct stat>& existing() const { return existing_; }
  // The file that will be replaced or made, through any links.
  const std::string& finalPath() const { return finalPath_; }

  // Makes the new file, open for writing (fd()). 0 or the errno.
  int Create();
  int fd() const { return fd_; }
  // Puts the complete file in the destination's place and closes it. 0 or
  // the errno; on failure the file is removed.
  int Commit();
  // Closes and removes a file not committed.
  void Abandon();

  const std::string& reason() const { return reason_; }

 private:
  // Holds path's folder open and looks at what is there, links not followed.
  int LookThroughFolder(const std::string& path);
  int LinkAs(const std::string& name);
  int CopyAs(const std::string& name);
  void Forget();

  int folder_ = -1;
  std::string finalPath_;
  std::string name_;      // in folder_
  std::string tempName_;  // a named temporary file in folder_, when there is one
  std::optional<struct stat> existing_;
  int fd_ = -1;
  bool unnamed_ = false;  // fd_ is a file without a name (O_TMPFILE)
  std::string reason_;
};

}  // namespace platform
