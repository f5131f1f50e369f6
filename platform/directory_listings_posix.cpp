/*
 * Keeps directory listings in memory and reads a directory again only when its stamp of device,
 * inode and times has changed. Of fills the cache, Current checks it, and Created updates it after
 * a file is made, so that the program's own changes need no new read. Lookups ignore ASCII case
 * through an upper-case key stored beside each real name.
 */
#include "platform/directory_listings.h"

#include <dirent.h>
#include <sys/stat.h>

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

}  // namespace

std::pair<Listing::Entries::const_iterator, Listing::Entries::const_iterator> Listing::Matching(
    const std::string& name) const {
  std::string upper = UpperAscii(name);
  // The empty second part sorts before every real name, so the search lands on the first entry
  // with this key; Foo and FOO both follow under FOO.
  auto first = entries_.lower_bound({upper, std::string()});
  auto last = first;
  while (last != entries_.end() && last->first == upper) ++last;
  return {first, last};
}

bool Listing::Contains(const std::string& name) const {
  return entries_.count({UpperAscii(name), name}) != 0;
}

void Listing::Add(const std::string& name) { entries_.emplace(UpperAscii(name), name); }

bool DirectoryListings::StampOf(const std::string& hostDir, Stamp& stamp) {
  struct stat st;
  if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The change time also catches a modification time that was set back.
  stamp = {uint64_t(st.st_dev), uint64_t(st.st_ino), Nanoseconds(st.st_mtim),
           Nanoseconds(st.st_ctim)};
  return true;
}

const Listing* DirectoryListings::Current(const std::string& hostDir) {
  const std::string key = Key(hostDir);
  auto found = kept_.find(key);
  Stamp now;
  return found != kept_.end() && StampOf(key, now) && found->second.stamp == now
             ? &found->second.listing
             : nullptr;
}

const Listing& DirectoryListings::Of(const std::string& hostDir) {
  if (const Listing* kept = Current(hostDir)) return *kept;
  const std::string key = Key(hostDir);
  Stamp now;
  if (!StampOf(key, now)) {
    kept_.erase(key);
    return none_;
  }
  Kept fresh;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(key.c_str()), closedir);
  if (!dir) {
    kept_.erase(key);
    return none_;
  }
  while (dirent* e = readdir(dir.get())) {
    std::string name = e->d_name;
    if (name != "." && name != "..") fresh.listing.Add(name);
  }
  // The stamp was taken before the entries were read: a change made while
  // they were read shows as a different stamp at the next look.
  fresh.stamp = now;
  // The reference points into kept_, so a later call for the same directory can overwrite or
  // remove what it shows.
  return (kept_[key] = std::move(fresh)).listing;
}

void DirectoryListings::Created(const std::string& hostDir, const std::string& name,
                                bool wasCurrent) {
  const std::string key = Key(hostDir);
  auto found = kept_.find(key);
  if (found == kept_.end()) return;
  // wasCurrent must be found out before the file is created, because creating it changes the
  // stamp. If the listing was already stale, taking the new stamp would hide the changes it
  // missed.
  if (!wasCurrent || !StampOf(key, found->second.stamp)) {
    kept_.erase(found);
    return;
  }
  found->second.listing.Add(name);
}

void DirectoryListings::Forget(const std::string& hostDir) { kept_.erase(Key(hostDir)); }

std::optional<DirectoryListings::Folder> DirectoryListings::ResolvedFolder(const std::string& key) {
  auto found = folders_.find(key);
  if (found == folders_.end()) return std::nullopt;
  // A remembered folder counts only while its listing is kept and current; otherwise the caller
  // has to resolve it again.
  const Listing* listing = Current(found->second);
  if (listing == nullptr) return std::nullopt;
  return Folder{found->second, *listing};
}

void DirectoryListings::RememberFolder(const std::string& key, const std::string& hostDir) {
  folders_[key] = hostDir;
}

}  // namespace platform
