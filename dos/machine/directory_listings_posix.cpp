#include "dos/machine/directory_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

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

bool FoldedLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

namespace {

// Eight bytes at a time: each of 'a' to 'z' in the word made 'A' to 'Z'.
uint64_t UpperAsciiBytes(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  const uint64_t low7 = word & (0x7F * kOnes);
  const uint64_t fromA = low7 + (0x80 - 'a') * kOnes;      // top bit: at least 'a'
  const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // top bit: beyond 'z'
  const uint64_t lower = fromA & ~pastZ & ~word & (0x80 * kOnes);
  return word - (lower >> 2);  // 0x20 off each lower-case letter
}

uint64_t Load8(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8)
    if (UpperAsciiBytes(Load8(a.data() + i)) != UpperAsciiBytes(Load8(b.data() + i))) return false;
  for (; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

uint32_t Listing::Block::Append(std::string_view name, Kind kind) {
  const size_t length = kRecordHead + name.size();
  // The first piece grows as needed, a small folder's names taking little
  // room; the next ones are whole from the start.
  if (pieces_.empty() || pieces_.back().size() + length > kPiece) {
    pieces_.emplace_back();
    if (pieces_.size() > 1) pieces_.back().reserve(kPiece);
  }
  std::string& piece = pieces_.back();
  if (piece.size() + length > piece.capacity())
    piece.reserve(std::min<size_t>(kPiece, std::max<size_t>(1024, 2 * piece.capacity())));
  const uint32_t at = uint32_t(pieces_.size() - 1) * kPiece + uint32_t(piece.size());
  piece.push_back(char(name.size()));
  piece.push_back(char(kind));
  piece.append(name);
  return at;
}

Listing::Entry Listing::Block::At(uint32_t at) const {
  const char* record = pieces_[at / kPiece].data() + at % kPiece;
  return {std::string_view(record + kRecordHead, static_cast<unsigned char>(record[0])),
          Kind(record[1]), at};
}

Listing::~Listing() {
  if (directory_ >= 0) close(directory_);
}

Listing::Listing(Listing&& other) noexcept
    : block_(std::move(other.block_)),
      slots_(std::move(other.slots_)),
      count_(std::exchange(other.count_, 0)),
      directory_(std::exchange(other.directory_, -1)) {}

Listing& Listing::operator=(Listing&& other) noexcept {
  if (this != &other) {
    if (directory_ >= 0) close(directory_);
    block_ = std::move(other.block_);
    slots_ = std::move(other.slots_);
    count_ = std::exchange(other.count_, 0);
    directory_ = std::exchange(other.directory_, -1);
  }
  return *this;
}

uint32_t Listing::FoldedHash(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 16777619u;
  return hash;
}

template <typename Visit>
void Listing::ForEachEqual(std::string_view name, Visit visit) const {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  for (size_t i = FoldedHash(name) & mask, step = 1; slots_[i] != 0; i = (i + step++) & mask) {
    const Entry entry = block_->At(slots_[i] - 1);
    if (FoldedEqual(entry.name, name)) visit(entry);
  }
}

std::vector<Listing::Entry> Listing::Matching(std::string_view name) const {
  std::vector<Entry> found;
  ForEachEqual(name, [&](const Entry& entry) { found.push_back(entry); });
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return found;
}

std::optional<Listing::Entry> Listing::Find(std::string_view name) const {
  std::optional<Entry> found;
  ForEachEqual(name, [&](const Entry& entry) {
    if (entry.name == name) found = entry;
  });
  return found;
}

std::optional<Listing::Entry> Listing::FindFolded(std::string_view name) const {
  std::optional<Entry> found;
  bool exact = false;
  ForEachEqual(name, [&](const Entry& entry) {
    if (exact) return;
    exact = entry.name == name;
    if (exact || !found || entry.name < found->name) found = entry;
  });
  return found;
}

void Listing::Index(uint32_t at, std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t i = FoldedHash(name) & mask;
  for (size_t step = 1; slots_[i] != 0; ++step) i = (i + step) & mask;
  slots_[i] = at + 1;
}

void Listing::Grow() {
  slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
  ForEach([&](const Entry& entry) {
    Index(entry.at, entry.name);
    return true;
  });
}

void Listing::Add(std::string_view name, Kind kind) {
  // A host name is at most 255 bytes; a longer one could not be recorded.
  if (name.size() > 255 || Contains(name)) return;
  if (!block_) block_ = std::make_shared<Block>();
  const uint32_t at = block_->Append(name, kind);
  if ((count_ + 1) * 8 > slots_.size() * 7) {
    Grow();  // indexes the new record too
  } else {
    Index(at, name);
  }
  ++count_;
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
    const std::string_view name = e->d_name;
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
