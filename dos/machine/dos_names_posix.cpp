#include "dos/machine/dos_names.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "text/dos_text.h"

namespace platform {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return (dir == "/" ? "" : dir) + "/" + name;
}

// The entry of a listing that matches name (see Listing::FindFolded); else
// name unchanged.
std::string FromListing(const Listing& listing, const std::string& name) {
  const std::optional<Listing::Entry> entry = listing.FindFolded(name);
  return entry ? std::string(entry->name) : name;
}

// The entry of hostDir that matches name. A current kept listing answers
// alone and is handed back in current; a directory is read only when the
// exact name is not there.
std::string LookUp(const std::string& hostDir, const std::string& name, DirectoryListings& listings,
                   const Listing*& current) {
  current = nullptr;
  if (name == "." || name == "..") return name;
  if ((current = listings.Current(hostDir))) return FromListing(*current, name);
  struct stat st;
  if (lstat(JoinHost(hostDir, name).c_str(), &st) == 0) return name;
  return FromListing(listings.Of(hostDir), name);
}

bool GlobMatch(const char* p, std::string_view n) {
  for (; *p; ++p) {
    if (*p == '*') {
      for (size_t rest = 0;; ++rest) {
        if (GlobMatch(p + 1, n.substr(rest))) return true;
        if (rest == n.size()) return false;
      }
    }
    if (n.empty()) return false;
    if (*p != '?' && UpperAscii(*p) != UpperAscii(n.front())) return false;
    n.remove_prefix(1);
  }
  return n.empty();
}

// Splits a file name into its host directory and its last component.
void SplitSpec(const std::string& fileSpec, DirectoryListings& listings, std::string* hostDir,
               std::string* last) {
  std::string drive = fileSpec.size() >= 2 && fileSpec[1] == ':' ? fileSpec.substr(0, 2) : "";
  std::string rest = fileSpec.substr(drive.size());
  size_t slash = rest.rfind('\\');
  if (slash == std::string::npos) {
    *hostDir = HostPath(drive + ".", listings);
    *last = rest;
  } else {
    *hostDir = HostPath(drive + rest.substr(0, slash + 1), listings);
    *last = rest.substr(slash + 1);
  }
}

// Whether an entry is a regular file (or a directory), where a link leads.
bool IsKind(const Listing& listing, const Listing::Entry& entry, bool directory) {
  switch (entry.kind) {
    case Listing::Kind::kFile: return !directory;
    case Listing::Kind::kDirectory: return directory;
    case Listing::Kind::kOther: return false;
    case Listing::Kind::kUnknown: break;
  }
  struct stat st;
  if (fstatat(listing.Directory(), std::string(entry.name).c_str(), &st, 0) != 0) return false;
  return directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// Visits the regular files (or the directories) that match a file name, with
// the listing that holds them, until visit returns false. A last component
// without wildcards is looked up in the listing's case-blind index (also
// without a final ".", which matches a name without a dot) instead of being
// matched against every entry.
template <typename Visit>
void ForEachMatch(const std::string& fileSpec, DirectoryListings& listings, bool directories,
                  Visit visit) {
  std::string hostDir, last;
  SplitSpec(fileSpec, listings, &hostDir, &last);
  if (last.empty()) return;
  const Listing& listing = listings.Of(hostDir);
  // An entry is one name: one with a backslash in it, which a DOS name would
  // take for a path into another folder, is never a match.
  auto take = [&](const Listing::Entry& entry) {
    return entry.name.find('\\') != std::string_view::npos || !WildcardMatch(last, entry.name) ||
           !IsKind(listing, entry, directories) || visit(listing, entry);
  };
  if (HasWildcard(last)) {
    listing.ForEach(take);
    return;
  }
  auto visitEqual = [&](const std::string& name) {
    for (const Listing::Entry& entry : listing.Matching(name))
      if (!take(entry)) return false;
    return true;
  };
  if (visitEqual(last) && last.back() == '.') visitEqual(last.substr(0, last.size() - 1));
}

// The removable flag of the file system holding hostPath: 1 removable,
// 0 fixed, -1 when it cannot be found.
int RemovableFlagOfDevice(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return -1;
  struct statfs fs;
  if (statfs(hostPath.c_str(), &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC))
    return 0;
  std::string base = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                     std::to_string(minor(st.st_dev));
  // A partition has its flag on the whole disk, one level up.
  for (const char* candidate : {"/removable", "/../removable"}) {
    if (FILE* f = fopen((base + candidate).c_str(), "r")) {
      int flag = fgetc(f);
      fclose(f);
      if (flag == '0' || flag == '1') return flag - '0';
    }
  }
  return -1;
}

}  // namespace

std::string HostPath(const std::string& dosName, DirectoryListings& listings) {
  const Listing* folderListing;
  return HostPath(dosName, listings, folderListing);
}

std::string HostPath(const std::string& dosName, DirectoryListings& listings,
                     const Listing*& folderListing) {
  folderListing = nullptr;
  std::string rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (UpperAscii(rest[0]) != 'C') return "/nonexistent-drive/" + rest.substr(0, 1);
    rest = rest.substr(2);
  }
  std::string host;
  char buf[4096];
  const char* cwd = getcwd(buf, sizeof buf);
  if (!rest.empty() && rest[0] == '\\') {
    host = "/";
    rest = rest.substr(1);
    // A name in the current directory, or below it, starts there: that is
    // the folder its DOS name came from, so the folders above it are not
    // looked up again.
    const std::string cwdDos = cwd ? DosFromHost(cwd).substr(3) : "";
    const size_t n = cwdDos.size();
    if (n > 0 && rest.size() >= n && (rest.size() == n || rest[n] == '\\') &&
        UpperAscii(rest.substr(0, n)) == cwdDos) {
      host = cwd;
      rest = rest.substr(n);  // from its "\\", which a last one keeps
    }
  } else {
    host = cwd ? cwd : "/";
  }
  if (rest.empty()) return host;
  const std::string last = rest.substr(rest.rfind('\\') + 1);
  // A file in a folder resolved before: only its own name is looked up.
  const bool inFolder = !last.empty() && last != "." && last != "..";
  const std::string folderKey = inFolder ? host + '\0' + rest.substr(0, rest.size() - last.size()) : "";
  if (inFolder) {
    if (auto folder = listings.ResolvedFolder(folderKey)) {
      folderListing = &folder->listing;
      return JoinHost(folder->hostDir, FromListing(folder->listing, last));
    }
  }
  const std::vector<std::string> parts = Split(rest, '\\');
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) {
      if (i + 1 == parts.size() && host != "/") host += "/";
      continue;
    }
    if (inFolder && i + 1 == parts.size()) listings.RememberFolder(folderKey, host);
    host = JoinHost(host, LookUp(host, part, listings, folderListing));
  }
  return host;
}

std::string HostPath(const std::string& dosName) {
  DirectoryListings listings;
  return HostPath(dosName, listings);
}

std::string DosFromHost(const std::string& hostPath) {
  std::string dos = "C:";
  dos.reserve(hostPath.size() + 3);
  // Each run of slashes is one backslash before the name that follows it.
  bool slash = true;
  for (char c : hostPath) {
    if (c == '/') {
      slash = true;
      continue;
    }
    if (slash) dos += '\\';
    slash = false;
    dos += UpperAscii(c);
  }
  if (dos == "C:") dos += "\\";
  return dos;
}

std::string CurrentDirectory() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return "";
  std::string dos = DosFromHost(buf);
  return dos.size() > 3 ? dos.substr(3) : "";
}

char CurrentDrive() { return 'C'; }

bool DriveExists(char letter) { return UpperAscii(letter) == 'C'; }

bool MediumIsRemovable(const std::string& dosName) {
  if (dosName.size() < 2 || dosName[1] != ':' || UpperAscii(dosName[0]) != 'C') return true;
  std::string host = HostPath(dosName);
  struct stat st;
  while (host.size() > 1 && stat(host.c_str(), &st) != 0) {
    size_t slash = host.find_last_of('/', host.size() - 2);
    host = slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
  }
  return RemovableFlagOfDevice(host) != 0;
}

bool WildcardMatch(const std::string& pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  const bool dotless = name.find('.') == std::string_view::npos;
  if (!pattern.empty() && pattern.back() == '.')
    return dotless && GlobMatch(pattern.substr(0, pattern.size() - 1).c_str(), name);
  if (GlobMatch(pattern.c_str(), name)) return true;
  return pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && dotless &&
         GlobMatch(pattern.substr(0, pattern.size() - 2).c_str(), name);
}

int CountSubdirectories(const std::string& fileSpec, DirectoryListings& listings) {
  if (fileSpec.size() > 64) return 0;
  int count = 0;
  ForEachMatch(fileSpec, listings, true, [&](const Listing&, const Listing::Entry& entry) {
    if (entry.name[0] != '.') ++count;
    return true;
  });
  return count;
}

int CountSubdirectories(const std::string& fileSpec) {
  DirectoryListings listings;
  return CountSubdirectories(fileSpec, listings);
}

bool DirectorySearch::First(const std::string& fileSpec, DirectoryListings& listings) {
  Clear();
  ForEachMatch(fileSpec, listings, false, [&](const Listing& listing, const Listing::Entry& entry) {
    if (!block_) block_ = listing.Names();
    entries_.push_back(entry.at);
    return true;
  });
  if (entries_.empty()) return false;
  auto nameAt = [&](uint32_t at) { return block_->At(at).name; };
  std::sort(entries_.begin(), entries_.end(),
            [&](uint32_t a, uint32_t b) { return FoldedLess(nameAt(a), nameAt(b)); });
  entries_.erase(
      std::unique(entries_.begin(), entries_.end(),
                  [&](uint32_t a, uint32_t b) { return FoldedEqual(nameAt(a), nameAt(b)); }),
      entries_.end());
  entries_.shrink_to_fit();
  TakeName();
  return true;
}

bool DirectorySearch::Next() {
  if (index_ + 1 < entries_.size()) {
    ++index_;
    TakeName();
    return true;
  }
  Clear();
  return false;
}

void DirectorySearch::TakeName() {
  name_ = UpperAscii(std::string(block_->At(entries_[index_]).name));
}

void DirectorySearch::Clear() {
  block_.reset();
  entries_.clear();
  index_ = 0;
  name_.clear();
}

bool AnyFileMatches(const std::string& fileSpec, DirectoryListings& listings) {
  bool found = false;
  ForEachMatch(fileSpec, listings, false,
               [&](const Listing&, const Listing::Entry&) { return !(found = true); });
  return found;
}

}  // namespace platform
