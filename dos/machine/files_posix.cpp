#include "dos/machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/machine/dos_names.h"
#include "posix/io.h"
#include "posix/program_end.h"
#include "posix/signals.h"

namespace platform {
// Failures of the device rather than of the request: a disk error, a
// read-only (write-protected) file system, a device or medium that is gone.
bool IsCriticalErrno(int err) {
  return err == EIO || err == EROFS || err == ENXIO || err == ENODEV || err == ENOMEDIUM ||
         err == EMEDIUMTYPE;
}

uint16_t DosCodeForErrno(int err) {
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return dos_error::kPathNotFound;
    case EMFILE: case ENFILE: return dos_error::kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: return dos_error::kAccessDenied;
    case EBADF: return dos_error::kInvalidHandle;
    case ENOSPC: case EDQUOT: return ErrorState::kShortWrite;
    // Everything else, EFBIG among them (more room would not help), is
    // DOS's general failure, which has no message of its own.
    default: return IsCriticalErrno(err) ? ErrorState::kCritical : dos_error::kGeneralFailure;
  }
}

void Files::RecordErrno(int err) {
  uint16_t code = DosCodeForErrno(err);
  if (code == ErrorState::kShortWrite || code == ErrorState::kCritical)
    error_.Override(code);
  else
    error_.RecordSystem(code);
}

int Files::Fd(int slot) {
  if (!IsOpen(slot)) {
    error_.RecordSystem(dos_error::kInvalidHandle);
    return -1;
  }
  return fds_[slot];
}

namespace {

// A file without any write permission is read-only, also for root.
bool IsReadOnlyFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string ParentOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool ParentExists(const std::string& hostPath) {
  struct stat st;
  return stat(ParentOf(hostPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool Files::IsOpenElsewhere(uint64_t device, uint64_t inode, int slot) const {
  struct stat open;
  for (int other = 1; other < kSlots; ++other)
    if (other != slot && fds_[other] >= 0 && fstat(fds_[other], &open) == 0 &&
        uint64_t(open.st_dev) == device && uint64_t(open.st_ino) == inode)
      return true;
  return false;
}

bool Files::Open(int slot, const std::string& dosName, int flags) {
  if (!Valid(slot)) return false;
  Close(slot);
  written_[slot] = Written{};
  const Listing* listing;
  std::string host = HostPath(dosName, listings_, listing);
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  // A current listing of the directory that lacks the name tells without a
  // look that the file is not there.
  if (writes && listing == nullptr) listing = listings_.Current(ParentOf(host));
  const std::string name = host.substr(host.rfind('/') + 1);
  const bool plainName = !name.empty() && name != "." && name != "..";
  // With a current listing the file is reached by its name in the directory
  // the listing holds open, and what the listing tells (a regular file to
  // read, or no file at all) is not looked at again.
  const bool inListing = listing != nullptr && plainName;
  const int folder = inListing ? listing->Directory() : AT_FDCWD;
  const char* at = inListing ? name.c_str() : host.c_str();
  const std::optional<Listing::Entry> entry =
      inListing ? listing->Find(name) : std::optional<Listing::Entry>();
  const bool listingTells =
      inListing && (!entry || (!writes && entry->kind == Listing::Kind::kFile));
  struct stat existing;
  const bool exists = !listingTells && fstatat(folder, at, &existing, 0) == 0;
  if (writes) {
    // No file is made with a wildcard in its name, and no write may empty a
    // file that is open (a link or a second name of the source), nor a
    // read-only one.
    if (dosName.find_first_of("*?", dosName.rfind('\\') + 1) != std::string::npos) {
      RecordErrno(ENOTDIR);
      return false;
    }
    if (exists && (IsReadOnlyFile(existing) ||
                   IsOpenElsewhere(uint64_t(existing.st_dev), uint64_t(existing.st_ino), slot))) {
      RecordErrno(EACCES);
      return false;
    }
  }
  if (const int fault = faults_ ? faults_->Open(slot, host, writes) : 0) {
    RecordErrno(fault);
    return false;
  }
  // A new entry joins the kept listing of its directory (see Created).
  const bool creates = (flags & O_CREAT) && !exists;
  FileIdentity identity;
  int fd = -1;
  if (flags & O_TRUNC) {
    if (exists && !S_ISREG(existing.st_mode)) {
      RecordErrno(S_ISDIR(existing.st_mode) ? EISDIR : EACCES);
      return false;
    }
    bool folderRefused = false;
    fd = OpenReplacement(slot, host, folderRefused);
    // A folder that takes no new file: an existing file is emptied in place.
    if (fd < 0 && !(exists && folderRefused)) {
      const int err = errno;
      RecordErrno(err == ENOENT && !ParentExists(host) ? ENOTDIR : err);
      return false;
    }
    if (fd >= 0) {
      fds_[slot] = fd;
      return true;
    }
  }
  fd = OpenRegularAt(folder, at, flags, exists ? &existing : nullptr, &identity);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT && !ParentExists(host)) err = ENOTDIR;  // DOS: path not found
    RecordErrno(err);
    return false;
  }
  if (creates) listings_.Created(ParentOf(host), name, inListing);
  if (writes) written_[slot] = {host, identity};
  fds_[slot] = fd;
  return true;
}

bool Files::OpenRead(int slot, const std::string& dosName) {
  return Open(slot, dosName, O_RDONLY);
}

bool Files::Create(int slot, const std::string& dosName) {
  return Open(slot, dosName, O_WRONLY | O_CREAT | O_TRUNC);
}

bool Files::OpenReadWrite(int slot, const std::string& dosName) {
  return Open(slot, dosName, O_RDWR | O_CREAT);
}

// Create's new file; -1 with errno on failure, and folderRefused when the
// destination was found but its folder takes no new file.
int Files::OpenReplacement(int slot, const std::string& hostPath, bool& folderRefused) {
  ReplacementFile& file = replacements_[slot];
  folderRefused = false;
  int err = file.Resolve(hostPath);
  if (err == 0) {
    err = file.Create();
    folderRefused = err == EACCES || err == EPERM;
  }
  if (err != 0) {
    file.Abandon();
    errno = err;
    return -1;
  }
  replacementNames_[slot] = hostPath;
  return file.fd();
}

void Files::Abandon(int slot) {
  if (replacements_[slot].fd() < 0) {
    Close(slot);
    DeleteWritten(slot);
    return;
  }
  replacements_[slot].Abandon();
  fds_[slot] = -1;
  listings_.Forget(ParentOf(replacementNames_[slot]));
}

// Between two blocks: a conversion that a signal has asked to end leaves no
// partial output behind.
void Files::EndIfRequested() {
  if (!EndRequested()) return;
  if (IsOpen(kDestination)) Abandon(kDestination);
  throw ProgramEnd{};
}

void Files::EndOnInterrupt(void* files) { static_cast<Files*>(files)->EndIfRequested(); }

size_t Files::Read(int slot, void* buffer, size_t count) {
  EndIfRequested();
  int fd = Fd(slot);
  auto* bytes = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  if (fd >= 0) {
    const int fault = faults_ ? faults_->Read(slot) : 0;
    const IoResult r = fault ? IoResult{0, fault} : ReadAll(fd, bytes, count, EndOnInterrupt, this);
    done = r.done;
    if (r.err != 0) {
      RecordErrno(r.err);
      if (IsCriticalErrno(r.err)) {
        std::memset(bytes + done, 0, count - done);
        return count;
      }
    }
  }
  if (done < count) {
    std::memset(bytes + done, 0, count - done);
    error_.Override(ErrorState::kShortRead);
  }
  return done;
}

size_t Files::Write(int slot, const void* buffer, size_t count) {
  EndIfRequested();
  int fd = Fd(slot);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  size_t done = 0;
  if (fd >= 0) {
    const int fault = faults_ ? faults_->Write(slot) : 0;
    const IoResult r =
        fault ? IoResult{0, fault} : WriteAll(fd, bytes, count, EndOnInterrupt, this);
    done = r.done;
    if (r.err != 0) {
      // No room records 61; any other failure its own code.
      RecordErrno(r.err);
      return IsCriticalErrno(r.err) ? count : done;
    }
  }
  if (fd >= 0 && done < count) error_.Override(ErrorState::kShortWrite);
  return done;
}

bool Files::Seek(int slot, int64_t offset) {
  int fd = Fd(slot);
  if (fd < 0) return false;
  if (lseek(fd, offset, SEEK_SET) < 0) {
    RecordErrno(errno);
    return false;
  }
  return true;
}

int64_t Files::Length(int slot) {
  int fd = Fd(slot);
  struct stat st;
  if (fd < 0) return 0;
  if (fstat(fd, &st) != 0) {
    RecordErrno(errno);
    return 0;
  }
  return S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
}

bool Files::Close(int slot) {
  if (!IsOpen(slot)) return true;
  const int fd = fds_[slot];
  fds_[slot] = -1;
  if (replacements_[slot].fd() == fd) {
    // The new name joins a kept listing that is current up to the moment.
    const std::string& host = replacementNames_[slot];
    const std::string parent = ParentOf(host);
    const bool current = listings_.Current(parent) != nullptr;
    const int err = replacements_[slot].Commit();
    if (err == 0) {
      listings_.Created(parent, host.substr(host.rfind('/') + 1), current);
      return true;
    }
    listings_.Forget(parent);
    RecordErrno(err);
    return false;
  }
  if (close(fd) != 0 && errno != EINTR) {
    RecordErrno(errno);
    return false;
  }
  return true;
}

void Files::CloseAll() {
  for (int slot = 1; slot < kSlots; ++slot) {
    if (replacements_[slot].fd() >= 0) Abandon(slot);
    else Close(slot);
  }
}

bool Files::Truncate(int slot, int64_t length) {
  int fd = Fd(slot);
  if (fd < 0) return false;
  if (ftruncate(fd, length) != 0) {
    RecordErrno(errno);
    return false;
  }
  return true;
}

bool Files::DeleteWritten(int slot) {
  if (!Valid(slot) || written_[slot].hostPath.empty()) return true;
  const Written written = written_[slot];
  written_[slot] = Written{};
  int failed = RemoveSameFile(written.hostPath, written.identity);
  listings_.Forget(ParentOf(written.hostPath));
  if (failed != 0) {
    RecordErrno(failed);
    return false;
  }
  return true;
}

bool Files::Delete(const std::string& dosName) {
  std::string host = HostPath(dosName, listings_);
  int failed = unlink(host.c_str()) != 0 ? errno : 0;
  listings_.Forget(ParentOf(host));
  if (failed != 0 && failed != ENOENT) {
    RecordErrno(failed);
    return false;
  }
  return true;
}

std::string FileStart(const std::string& dosName, size_t count, DirectoryListings& listings) {
  const int fd = OpenRegularFile(HostPath(dosName, listings), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return {};
  std::string start(count, '\0');
  const ssize_t n = read(fd, start.data(), count);
  close(fd);
  start.resize(n > 0 ? size_t(n) : 0);
  return start;
}

}  // namespace platform
