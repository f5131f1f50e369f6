#include "dos/machine/directory_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace platform {
namespace {

// "/tmp/x/" and "/tmp/x" are one directory; "" is the root.
std::string Key(const std::string& hostDir) {
  std::string key = hostDir;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key.empty() ? "/" : key;
}

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

Listing::Kind KindOf(unsigned char type) {
  switch (type) {
    case DT_REG: return Listing::Kind::kFile;
    case DT_DIR: return Listing::Kind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN: return Listing::Kind::kUnknown;
    default: return Listing::Kind::kOther;
  }
}

}  // namespace

Listing::~Listing() {
  if (directory_ >= 0) close(directory_);
}

Listing::Listing(Listing&& other) noexcept
    : entries_(std::move(other.entries_)), directory_(other.directory_) {
  other.directory_ = -1;
}

Listing& Listing::operator=(Listing&& other) noexcept {
  if (this != &other) {
    if (directory_ >= 0) close(directory_);
    entries_ = std::move(other.entries_);
    directory_ = other.directory_;
    other.directory_ = -1;
  }
  return *this;
}

std::pair<Listing::Entries::const_iterator, Listing::Entries::const_iterator> Listing::Matching(
    const std::string& name) const {
  std::string upper = UpperAscii(name);
  auto first = entries_.lower_bound({upper, std::string()});
  auto last = first;
  while (last != entries_.end() && last->upper == upper) ++last;
  return {first, last};
}

const Listing::Entry* Listing::Find(const std::string& name) const {
  auto found = entries_.find({UpperAscii(name), name});
  return found != entries_.end() ? &*found : nullptr;
}

void Listing::Add(const std::string& name, Kind kind) {
  entries_.insert({UpperAscii(name), name, kind});
}

bool DirectoryListings::StampFrom(const struct stat* st, Stamp& stamp) {
  if (st == nullptr || !S_ISDIR(st->st_mode)) return false;
  stamp = {uint64_t(st->st_dev), uint64_t(st->st_ino), Nanoseconds(st->st_mtim),
           Nanoseconds(st->st_ctim)};
  return true;
}

bool DirectoryListings::StampOf(const std::string& hostDir, Stamp& stamp) {
  struct stat st;
  return StampFrom(stat(hostDir.c_str(), &st) == 0 ? &st : nullptr, stamp);
}

bool DirectoryListings::StampOf(int directory, Stamp& stamp) {
  struct stat st;
  return StampFrom(fstat(directory, &st) == 0 ? &st : nullptr, stamp);
}

const Listing* DirectoryListings::Current(const std::string& hostDir) {
  auto found = kept_.find(Key(hostDir));
  if (found == kept_.end()) return nullptr;
  Stamp now;
  if (StampOf(found->first, now) && found->second.stamp == now) return &found->second.listing;
  // Out of date, or the path names another directory now: a folder resolved
  // to it must not find the directory it holds open.
  kept_.erase(found);
  return nullptr;
}

const Listing& DirectoryListings::Of(const std::string& hostDir) {
  if (const Listing* kept = Current(hostDir)) return *kept;
  const std::string key = Key(hostDir);
  if (kept_.size() >= kMaxKept) kept_.clear();
  // O_DIRECTORY: nothing but a directory is opened, and nothing waits.
  int directory = open(key.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (directory < 0) return none_;
  Kept fresh{Stamp{}, Listing(directory)};
  int reading = dup(directory);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(reading >= 0 ? fdopendir(reading) : nullptr, closedir);
  if (!dir) {
    if (reading >= 0) close(reading);
    return none_;
  }
  // The stamp is taken before the entries are read: a change made while
  // they are read shows as a different stamp at the next look.
  if (!StampOf(directory, fresh.stamp)) return none_;
  while (dirent* e = readdir(dir.get())) {
    std::string name = e->d_name;
    if (name != "." && name != "..") fresh.listing.Add(name, KindOf(e->d_type));
  }
  return (kept_[key] = std::move(fresh)).listing;
}

void DirectoryListings::Created(const std::string& hostDir, const std::string& name,
                                bool wasCurrent) {
  const std::string key = Key(hostDir);
  auto found = kept_.find(key);
  if (found == kept_.end()) return;
  // The directory the listing holds open is the one the file was made in.
  if (!wasCurrent || !StampOf(found->second.listing.Directory(), found->second.stamp)) {
    kept_.erase(found);
    return;
  }
  found->second.listing.Add(name, Listing::Kind::kFile);
}

void DirectoryListings::Forget(const std::string& hostDir) { kept_.erase(Key(hostDir)); }

std::optional<DirectoryListings::Folder> DirectoryListings::ResolvedFolder(const std::string& key) {
  auto folder = folders_.find(key);
  if (folder == folders_.end()) return std::nullopt;
  // The path must still lead to the directory held open, with the same times.
  const Listing* listing = Current(folder->second);
  if (listing == nullptr) return std::nullopt;
  return Folder{folder->second, *listing};
}

void DirectoryListings::RememberFolder(const std::string& key, const std::string& hostDir) {
  folders_[key] = hostDir;
}

}  // namespace platform
