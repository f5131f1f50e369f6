#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine/directory_listings.h"

namespace platform {

// Drive C: stands over the host root. DOS names are byte strings such as
// "C:\HOME\ANN\LETTER.TXT" or "LETTER.TXT" (relative to the working
// directory); each component is looked up without regard to case (the exact
// name first, then the first match in byte order), and a component that does
// not exist keeps the case it was given.
std::string HostPath(const std::string& dosName, DirectoryListings& listings);
// The same; folderListing becomes the listing of the directory that holds
// the last component when the look-up found it current, else null. That
// listing holds the directory open: the file is its entry of the last
// component's name.
std::string HostPath(const std::string& dosName, DirectoryListings& listings,
                     const Listing*& folderListing);
// The same for a single look, with listings of its own.
std::string HostPath(const std::string& dosName);

// The current directory of drive C: as DOS reports it: upper case, without
// drive, leading or trailing backslash: "HOME\ANN", or "" at the root.
std::string CurrentDirectory();

char CurrentDrive();  // always 'C'
bool DriveExists(char letter);
// True when the medium that holds the DOS name is removable, or when its kind
// cannot be found. Drive C: spans every host file system, so the medium is
// the one of the name's nearest existing directory: a block device tells it
// by its removable flag, a file system in memory (tmpfs, ramfs) is fixed,
// any other (overlay, network) is of unknown kind. A name on a drive other
// than C: is of unknown kind.
bool MediumIsRemovable(const std::string& dosName);

// A host path written the DOS way: "/usr/bin/kl" gives "C:\USR\BIN\KL".
std::string DosFromHost(const std::string& hostPath);

// Number of subdirectories matching fileSpec (wildcards allowed in its last
// component), names beginning with "." not counted. 0 on any failure or for
// a name longer than 64 characters.
int CountSubdirectories(const std::string& fileSpec, DirectoryListings& listings);
int CountSubdirectories(const std::string& fileSpec);  // for a single look

// True when "*" and "?" in the pattern match the name, without regard to case.
// "*.*" matches every name; a pattern ending in "." matches names without a dot.
bool WildcardMatch(const std::string& pattern, std::string_view name);

// A directory search for regular files. The entries are taken when the
// search starts, sorted by their upper-case names in byte order; their names
// stay in the listing's block, which the search shares. Here and in the other
// searches an entry whose name holds a backslash is never found: joined to
// its folder it would name another file.
class DirectorySearch {
 public:
  // Starts a search; false when nothing matches.
  bool First(const std::string& fileSpec, DirectoryListings& listings);
  // Next entry; false when the search is exhausted.
  bool Next();
  // File part of the current entry, upper case.
  const std::string& Name() const { return name_; }

 private:
  void TakeName();
  void Clear();

  std::shared_ptr<const Listing::Block> block_;
  std::vector<uint32_t> entries_;  // records in the block
  size_t index_ = 0;
  std::string name_;
};

// True when at least one regular file matches fileSpec.
bool AnyFileMatches(const std::string& fileSpec, DirectoryListings& listings);

}  // namespace platform
