#pragma once
// A fault for the DOS machine's files, in place of a real disk that fills
// up, a file system mounted read-only or a device that fails: one file's
// open for writing fails, or its reads or writes from the nth on, with an
// errno, until the fault is mended.
#include <cerrno>
#include <string>

#include "dos/machine/files.h"
#include "tests/support/small_mount.h"

namespace testing_support {

class FileFault : public platform::FileFaults {
 public:
  enum Operation { kCreate, kRead, kWrite };

  // file: the name the host path ends in; nth counts from 1.
  FileFault(Operation operation, std::string file, int err, int nth = 1)
      : operation_(operation), file_("/" + std::move(file)), err_(err), nth_(nth) {}

  // From now on every call reaches the host.
  void Mend() { mended_ = true; }
  bool Mended() const { return mended_; }
  int Failures() const { return failures_; }

  int Open(int slot, const std::string& hostPath, bool writes) override {
    const bool ours = hostPath.size() >= file_.size() &&
                      hostPath.compare(hostPath.size() - file_.size(), file_.size(), file_) == 0;
    if (ours) slot_ = slot;
    else if (slot == slot_) slot_ = -1;
    return ours && writes && operation_ == kCreate ? Fail() : 0;
  }
  int Read(int slot) override { return Count(kRead, slot); }
  int Write(int slot) override { return Count(kWrite, slot); }

 private:
  int Count(Operation operation, int slot) {
    if (operation != operation_ || slot != slot_) return 0;
    return ++calls_ >= nth_ ? Fail() : 0;
  }
  int Fail() {
    if (mended_) return 0;
    ++failures_;
    return err_;
  }

  Operation operation_;
  std::string file_;
  int err_;
  int nth_;
  int slot_ = -1;  // where the file is open
  int calls_ = 0;
  int failures_ = 0;
  bool mended_ = false;
};

// A real full disk where root can mount one, else a fault in its place on
// the file of that name in the working directory.
class FullDiskOrFault {
 public:
  explicit FullDiskOrFault(std::string file)
      : file_(std::move(file)), noRoom_(FileFault::kWrite, file_, ENOSPC) {}
  // Puts the fault between the files and the host if there is no disk.
  void Serve(platform::Files& files) {
    if (!disk_.Mounted()) files.InjectFaults(&noRoom_);
  }
  // Where to make the file.
  std::string DosName() const { return disk_.Mounted() ? disk_.DosName(file_) : file_; }

 private:
  std::string file_;
  FullDisk disk_;
  FileFault noRoom_;
};

}  // namespace testing_support
