#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/machine/directory_listings.h"
#include "dos/machine/error_state.h"
#include "posix/regular_files.h"
#include "posix/replacement_file.h"

namespace platform {

// Failures a test puts between the files and the host: each call returns
// the errno the operation then fails with, without reaching the host, or 0
// to let it go ahead.
class FileFaults {
 public:
  virtual ~FileFaults() = default;
  virtual int Open(int slot, const std::string& hostPath, bool writes) = 0;
  virtual int Read(int slot) = 0;
  virtual int Write(int slot) = 0;
};

// The program's open files, by slot: 1 the source, 2 the destination,
// 3 a file of the program's own. Every operation records its failure in the error state
// and returns normally; names are DOS names taken literally (no wildcards).
// Only regular files are opened (anything else is refused with 5), and no
// open waits. The files keep the listings of the host directories their
// names were looked up in. When a signal has asked the program to end, the
// next Read or Write drops the destination being written and ends the
// program.
class Files {
 public:
  static constexpr int kSource = 1;
  static constexpr int kDestination = 2;
  static constexpr int kThird = 3;

  explicit Files(ErrorState& error) : error_(error) {}
  ~Files() { CloseAll(); }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  bool OpenRead(int slot, const std::string& dosName);
  // Opens a new file for writing that takes the name's place when the slot
  // is closed (Close), and is dropped when all are (CloseAll) or the
  // program ends first, so a failure leaves an existing file as it was (see
  // ReplacementFile for links and modes). Where the folder takes no new
  // file, an existing one is emptied and written in place. Refused for a
  // read-only file, a file open in another slot, and a name with a wildcard.
  bool Create(int slot, const std::string& dosName);
  // Opens for reading and writing, creating the file when it is missing.
  bool OpenReadWrite(int slot, const std::string& dosName);
  // Bytes delivered; fewer than asked records 62. The rest is zero-filled.
  size_t Read(int slot, void* buffer, size_t count);
  // Bytes stored. No room (ENOSPC, EDQUOT, or a write that stores nothing)
  // records 61; another failure records its own code.
  size_t Write(int slot, const void* buffer, size_t count);
  bool Seek(int slot, int64_t offset);
  int64_t Length(int slot);
  // Closes the slot; a file made by Create takes its name now. False when
  // that failed (the error recorded).
  bool Close(int slot);
  // Closes every slot; files made by Create are dropped.
  void CloseAll();
  // Cuts the open file to length bytes.
  bool Truncate(int slot, int64_t length);
  // Removes the file of exactly this name; one that is not there is no
  // failure.
  bool Delete(const std::string& dosName);
  // Removes the file the slot's last open emptied in place or made (not one
  // made by Create and put in its place), if its name still holds that very
  // regular file; false only when removing it failed.
  bool DeleteWritten(int slot);
  bool IsOpen(int slot) const { return Valid(slot) && fds_[slot] >= 0; }
  DirectoryListings& Listings() { return listings_; }
  // Every open, read and write asks faults first (none: nullptr).
  void InjectFaults(FileFaults* faults) { faults_ = faults; }

 private:
  static constexpr int kSlots = 4;
  bool Valid(int slot) const { return slot > 0 && slot < kSlots; }
  int Fd(int slot);
  void RecordErrno(int err);
  bool Open(int slot, const std::string& dosName, int flags);
  // Create's new file beside the destination; -1 with errno when the
  // folder takes none.
  int OpenReplacement(int slot, const std::string& hostPath, bool& folderRefused);
  void Abandon(int slot);
  bool IsOpenElsewhere(uint64_t device, uint64_t inode, int slot) const;
  void EndIfRequested();
  static void EndOnInterrupt(void* files);  // EndIfRequested, for a read or write interrupted

  // What a slot's last open for writing made or emptied, kept after it is closed.
  struct Written {
    std::string hostPath;  // empty when the last open did not write
    FileIdentity identity;
  };

  ErrorState& error_;
  FileFaults* faults_ = nullptr;
  DirectoryListings listings_;
  int fds_[kSlots] = {-1, -1, -1, -1};
  Written written_[kSlots];
  ReplacementFile replacements_[kSlots];
  std::string replacementNames_[kSlots];  // the host path each replacement will take
};

// The first count bytes (or fewer) of the regular file of a DOS name, read
// without touching the error number; empty when it cannot be read.
std::string FileStart(const std::string& dosName, size_t count, DirectoryListings& listings);

// The DOS error code for a host errno: 61 for no room and 71 for a device
// failure (both recorded as overrides), 31 (no message) for what DOS has no
// code for.
uint16_t DosCodeForErrno(int err);
// A device failure, which DOS would have put to the user as a critical
// error: recorded as 71, and the operation returns as if it had finished.
bool IsCriticalErrno(int err);

}  // namespace platform
