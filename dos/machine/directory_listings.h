#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "text/dos_text.h"

struct stat;

namespace platform {

// The entries of one host directory ("." and ".." left out), each with its
// name in upper case, ordered by (upper-case name, name): the entries that
// match a name without regard to case lie together, first in byte order first.
// A listing read from the host keeps that directory open, so that its files
// can be reached by their names alone.
class Listing {
 public:
  // What the directory said an entry is; a link (or a file system that does
  // not say) has to be looked at to know what it leads to.
  enum class Kind : unsigned char { kFile, kDirectory, kOther, kUnknown };
  struct Entry {
    std::string upper, name;
    Kind kind = Kind::kUnknown;
    bool operator<(const Entry& other) const {
      return std::tie(upper, name) < std::tie(other.upper, other.name);
    }
  };
  using Entries = std::set<Entry>;

  Listing() = default;
  explicit Listing(int directory) : directory_(directory) {}
  ~Listing();
  Listing(Listing&& other) noexcept;
  Listing& operator=(Listing&& other) noexcept;

  const Entries& All() const { return entries_; }
  // The entries equal to name without regard to case, first in byte order
  // first; empty when there are none.
  std::pair<Entries::const_iterator, Entries::const_iterator> Matching(
      const std::string& name) const;
  // The entry of exactly this name; null when there is none.
  const Entry* Find(const std::string& name) const;
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }
  void Add(const std::string& name, Kind kind);
  // The directory it was read from, open for *at calls; -1 when none.
  int Directory() const { return directory_; }

 private:
  Entries entries_;
  int directory_ = -1;
};

// The listings of the host directories a run has looked into, read when first
// asked for and kept while the directory stays as it was read: same device,
// inode, modification and change time. A file the run itself creates is added
// to the kept listing, so a batch run writing into a large folder reads the
// folder once instead of once per file. What another program changes in the
// instant between a look and the run's own create, or (where the file system
// keeps coarse times) within the clock tick of a look, may go unseen.
class DirectoryListings {
 public:
  // The listing of hostDir as it is now; empty when it cannot be read.
  const Listing& Of(const std::string& hostDir);
  // The kept listing of hostDir when it is current (hostDir names the same
  // directory with the same times); null when there is none or the
  // directory has changed since, and then it is no longer kept.
  const Listing* Current(const std::string& hostDir);
  // For Files, after making the new regular file name in hostDir: a listing
  // that was current just before gets the name and stays current; any other
  // is dropped.
  void Created(const std::string& hostDir, const std::string& name, bool wasCurrent);
  // For Files, after removing an entry of hostDir.
  void Forget(const std::string& hostDir);

  // The host directory that a DOS folder name (key) was resolved to, with
  // its listing, while that listing is current: its path still leads to the
  // directory it holds open, with the same times as when it was read. The
  // names of its parents are not looked up again. Null when there is none.
  struct Folder {
    const std::string& hostDir;
    const Listing& listing;
  };
  std::optional<Folder> ResolvedFolder(const std::string& key);
  void RememberFolder(const std::string& key, const std::string& hostDir);

 private:
  struct Stamp {
    uint64_t device = 0, inode = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const Stamp&) const = default;
  };
  struct Kept {
    Stamp stamp;
    Listing listing;
  };
  static bool StampFrom(const struct stat* st, Stamp& stamp);  // false for null
  static bool StampOf(const std::string& hostDir, Stamp& stamp);
  static bool StampOf(int directory, Stamp& stamp);
  // The listings kept at most, each with its directory open.
  static constexpr size_t kMaxKept = 64;

  std::map<std::string, Kept> kept_;
  std::map<std::string, std::string> folders_;  // DOS folder key to host directory
  Listing none_;
};

}  // namespace platform
