#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/dos_text.h"

struct stat;

namespace platform {

// Byte order of the names in upper case.
bool FoldedLess(std::string_view a, std::string_view b);
bool FoldedEqual(std::string_view a, std::string_view b);

// The entries of one host directory ("." and ".." left out). The names lie in
// one block, in the order they were read or added, and an index by the name
// in upper case finds those that match a name without regard to case.
// A listing read from the host keeps that directory open, so that its files
// can be reached by their names alone.
class Listing {
 public:
  // What the directory said an entry is; a link (or a file system that does
  // not say) has to be looked at to know what it leads to.
  enum class Kind : unsigned char { kFile, kDirectory, kOther, kUnknown };
  struct Entry {
    std::string_view name;
    Kind kind = Kind::kUnknown;
    uint32_t at = 0;  // where its record lies in the block
  };
  // The names, a record per entry: its name's length, its kind and its name,
  // in pieces of at most 64 KiB, so that a growing block never copies more
  // than one piece. Records are only appended: a record's place stays valid
  // while others are added, and a search may share the block. An Entry's
  // name is valid until the next Append.
  class Block {
   public:
    uint32_t Append(std::string_view name, Kind kind);
    Entry At(uint32_t at) const;
    // Visits every entry in the order added until visit returns false.
    template <typename Visit>
    void ForEach(Visit visit) const {
      for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        for (uint32_t pos = 0; pos < pieces_[piece].size();) {
          const Entry entry = At(uint32_t(piece) * kPiece + pos);
          if (!visit(entry)) return;
          pos += kRecordHead + uint32_t(entry.name.size());
        }
      }
    }

   private:
    static constexpr uint32_t kPiece = 1u << 16;
    static constexpr uint32_t kRecordHead = 2;  // length, kind
    std::vector<std::string> pieces_;
  };

  Listing() = default;
  explicit Listing(int directory) : directory_(directory) {}
  ~Listing();
  Listing(Listing&& other) noexcept;
  Listing& operator=(Listing&& other) noexcept;

  // Visits every entry until visit returns false.
  template <typename Visit>
  void ForEach(Visit visit) const {
    if (block_) block_->ForEach(visit);
  }
  // The entries equal to name without regard to case, first in byte order
  // first; empty when there are none.
  std::vector<Entry> Matching(std::string_view name) const;
  // The entry of exactly this name; none when there is none.
  std::optional<Entry> Find(std::string_view name) const;
  // The entry a DOS name finds: the one of exactly this name, else the first
  // in byte order of those equal to it without regard to case; none when
  // there is none.
  std::optional<Entry> FindFolded(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name).has_value(); }
  // Adds an entry unless one of exactly this name is there.
  void Add(std::string_view name, Kind kind);
  // The block, to be kept past the listing; null while it is empty.
  std::shared_ptr<const Block> Names() const { return block_; }
  // The directory it was read from, open for *at calls; -1 when none.
  int Directory() const { return directory_; }

 private:
  static uint32_t FoldedHash(std::string_view name);
  void Index(uint32_t at, std::string_view name);
  void Grow();
  // Visits the entries whose names equal name without regard to case.
  template <typename Visit>
  void ForEachEqual(std::string_view name, Visit visit) const;

  std::shared_ptr<Block> block_;
  // Open addressing by the folded name's hash: a record's place plus one,
  // 0 for a free slot; a power of two in size, at most 7/8 full. Probes step
  // by 1, 2, 3, ... (which reaches every slot of such a table), so that
  // the similar names of a batch do not pile up in one run of slots.
  std::vector<uint32_t> slots_;
  size_t count_ = 0;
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
