#include "base/safe_save.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/dos_errors.h"
#include "base/paths.h"

namespace {

constexpr char kTemporaryEnd[] = ".$$$";
constexpr char kBackupEnd[] = ".$$~";
constexpr int kMostNames = 1000;  // names tried for one temporary file or backup

// The temporary files of the saves under way, kept as fixed buffers so that a signal handler
// may read them and call unlink (EraseSafeSaveTemporaries). A run that ends in the middle
// of a save (a headless script that runs out while an export asks whether to cancel, an
// interrupt) must not leave them behind; the targets are untouched until the renames.
constexpr int kLiveSlots = 8;
constexpr std::size_t kPathRoom = 4096;
char liveTemporaries[kLiveSlots][kPathRoom] = {};

void EraseAtExit() { EraseSafeSaveTemporaries(); }

// Notes Path as a live temporary file; too long a name, or a ninth save at once, is left
// to chance.
void Remember(const std::string& path) {
  static const bool registered = std::atexit(EraseAtExit) == 0;
  (void)registered;
  if (path.empty() || path.size() >= kPathRoom) return;
  for (char* slot : liveTemporaries) {
    if (slot[0] != '\0') continue;
    // The first byte goes in last, so that a signal in between never sees a partial name.
    std::memcpy(slot + 1, path.data() + 1, path.size() - 1);
    slot[path.size()] = '\0';
    slot[0] = path[0];
    return;
  }
}

void Forget(const std::string& path) {
  for (char* slot : liveTemporaries)
    if (slot[0] != '\0' && path == slot) slot[0] = '\0';
}

// The Index'th name of a file of its own beside Target: Target.$$$, then Target.1.$$$ and
// so on (with End the ending).
std::string NameBeside(const std::string& target, int index, const char* end) {
  return index == 0 ? target + end : target + "." + std::to_string(index) + end;
}

// Creates a temporary file for Target that no other save uses: the first name of the row
// that nothing has yet. False with the code pending when none can be created.
bool CreateTemporary(SafeSave& save) {
  for (int i = 0; i < kMostNames; ++i) {
    save.temporary = NameBeside(save.target, i, kTemporaryEnd);
    if (CreateNew(save.file, save.temporary)) {
      if (PeekIOResult() != 0) return false;
      Remember(save.temporary);
      return true;
    }
  }
  SetIOResult(kAccessDenied);
  return false;
}

// A second name for the old Target, made as a hard link under a name nothing has, so that
// the rename of the new file over Target keeps the old one to go back to. Empty with the
// code pending when it cannot be made.
std::string LinkBackup(const std::string& target) {
  for (int i = 0; i < kMostNames; ++i) {
    const std::string backup = NameBeside(target, i, kBackupEnd);
    if (::link(target.c_str(), backup.c_str()) == 0) return backup;
    if (errno != EEXIST) break;
  }
  SetIOResult(DosErrorFromErrno(errno));
  return {};
}

void (*stepHook)(int) = nullptr;

void Step(int& steps) {
  ++steps;
  if (stepHook != nullptr) stepHook(steps);
}

// Holds SIGINT, SIGTERM and SIGHUP for the calling thread while it lives; one that arrives
// meanwhile is delivered when it ends.
class HeldInterrupts {
 public:
  HeldInterrupts() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldInterrupts() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

 private:
  sigset_t before_;
};

// Holds an exclusive lock on the folders of a group's targets while it lives, so that the
// renames of two groups of one set of files at once (two Tiled exports of one name, two
// saves of a map and its companion) never interleave: the group that commits last leaves
// all its files, not a mix of both. Each folder is locked once (two names of one folder
// would wait for each other), in the order of their device and inode numbers, so that two
// groups never wait for each other. A folder that cannot be opened is not locked.
class HeldFolders {
 public:
  explicit HeldFolders(SafeSave* const* saves, std::size_t count) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.insert(DirectoryOf(saves[i]->target));
    std::vector<std::pair<std::pair<dev_t, ino_t>, int>> folders;
    for (const std::string& name : names) {
      const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat status {};
      if (::fstat(fd, &status) != 0) {
        ::close(fd);
        continue;
      }
      folders.push_back({{status.st_dev, status.st_ino}, fd});
    }
    std::sort(folders.begin(), folders.end());
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const int fd = folders[i].second;
      if (i > 0 && folders[i].first == folders[i - 1].first) {
        ::close(fd);
        continue;
      }
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      fds_.push_back(fd);
    }
  }
  ~HeldFolders() {
    for (const int fd : fds_) ::close(fd);  // closing lets the lock go
  }
  HeldFolders(const HeldFolders&) = delete;
  HeldFolders& operator=(const HeldFolders&) = delete;

 private:
  std::vector<int> fds_;
};

}  // namespace

void EraseSafeSaveTemporaries() {
  for (const char* slot : liveTemporaries)
    if (slot[0] != '\0') ::unlink(slot);
}

void SetSafeSaveStepHook(void (*hook)(int step)) { stepHook = hook; }

bool BeginSafeSave(SafeSave& save, std::string_view target) {
  if (PeekIOResult() != 0) return false;
  // A symbolic link stays what it is: the file it leads to gets the new content, and the
  // temporary file is written beside that file, so that the rename replaces it and not
  // the link. A dangling link gets its file.
  save.target = FollowLinks(target);
  save.temporary.clear();
  if (save.target.empty()) {
    SetIOResult(kPathNotFound);  // links that go round in a loop
    return false;
  }
  // Only a file is replaced. A directory, FIFO, device or socket in its place is refused
  // as the loads refuse it, before anything is created. The name itself is looked at too:
  // the links of /proc (behind /dev/stdout) name a pipe or a socket by no path.
  if (IsSpecialFile(target) || IsSpecialFile(save.target)) {
    SetIOResult(kAccessDenied);
    return false;
  }
  // The rename would replace a file whatever its own permissions say. A file that may not
  // be written (one made read-only) refuses the save with its code, as writing over it in
  // place would; opening it for appending writes nothing.
  if (FileExists(save.target)) {
    DosFile probe;
    Append(probe, save.target);
    if (PeekIOResult() != 0) return false;
    Close(probe);
    if (PeekIOResult() != 0) return false;
  }
  return CreateTemporary(save);
}

bool CommitSafeSave(SafeSave& save) {
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  Flush(save.file);
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  Close(save.file);
  if (PeekIOResult() == 0) RenameFile(save.temporary, save.target);
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  Forget(save.temporary);
  return true;
}

bool CommitSafeSaveGroup(SafeSave* const* saves, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (PeekIOResult() == 0) Flush(saves[i]->file);
    if (PeekIOResult() == 0) Close(saves[i]->file);
    if (PeekIOResult() != 0) return false;
  }
  // Each old target gets a second name first, so that a failure half way can put it back;
  // the target itself is never missing, as the rename replaces it at once.
  const HeldFolders held(saves, count);
  int steps = 0;
  std::vector<std::string> backups(count);
  std::size_t renamed = 0;
  for (; renamed < count; ++renamed) {
    const SafeSave& save = *saves[renamed];
    if (FileExists(save.target)) {
      backups[renamed] = LinkBackup(save.target);
      if (backups[renamed].empty()) break;
      Step(steps);
    }
    RenameFile(save.temporary, save.target);
    if (PeekIOResult() != 0) {
      const int code = IOResult();
      if (!backups[renamed].empty()) EraseFile(backups[renamed]);
      IOResult();
      SetIOResult(code);
      break;
    }
    Forget(save.temporary);
    Step(steps);
  }
  const bool complete = renamed == count;
  const int code = IOResult();
  for (std::size_t i = 0; i < renamed; ++i) {
    const std::string& target = saves[i]->target;
    if (complete) {
      if (!backups[i].empty()) EraseFile(backups[i]);
    } else if (!backups[i].empty()) {
      RenameFile(backups[i], target);
    } else {
      EraseFile(target);
    }
    IOResult();
    Step(steps);
  }
  SetIOResult(code);
  return complete;
}

bool CommitSafeSaveRemoving(SafeSave& save, std::string_view obsolete) {
  // The obsolete file keeps a second name of its own until the save is done, to come back
  // under its own should the save fail.
  const std::string aside = PeekIOResult() == 0 ? LinkBackup(std::string(obsolete)) : "";
  if (!aside.empty()) EraseFile(obsolete);
  if (CommitSafeSave(save)) {
    EraseFile(aside);
    IOResult();  // a backup left behind harms nothing
    return true;
  }
  const int code = IOResult();
  if (!aside.empty()) RenameFile(aside, obsolete);
  IOResult();
  SetIOResult(code);
  return false;
}

void AbandonSafeSave(SafeSave& save) {
  const int code = IOResult();
  if (save.file.handle != nullptr) Close(save.file);
  IOResult();
  if (!save.temporary.empty() && FileExists(save.temporary)) EraseFile(save.temporary);
  IOResult();
  Forget(save.temporary);
  SetIOResult(code);
}

SafeSaveResult WriteThroughSafeSave(std::string_view name, const SafeSaveWriter& write,
                                    std::string_view obsolete) {
  SafeSaveResult result;
  SafeSave save;
  result.begun = BeginSafeSave(save, name);
  if (result.begun) {
    if (write(save.file))
      result.written =
          obsolete.empty() ? CommitSafeSave(save) : CommitSafeSaveRemoving(save, obsolete);
    else
      AbandonSafeSave(save);
  }
  result.ioError = IOResult();
  return result;
}

SafeSaveResult WriteGroupThroughSafeSave(const std::vector<std::string>& names,
                                         const SafeSaveGroupWriter& write) {
  SafeSaveResult result;
  const HeldInterrupts held;
  std::vector<SafeSave> saves(names.size());
  std::vector<SafeSave*> begun;
  bool ok = true;
  for (std::size_t i = 0; i < names.size() && ok; ++i) {
    ok = BeginSafeSave(saves[i], names[i]);
    if (!ok) break;
    begun.push_back(&saves[i]);
    ok = write(i, saves[i].file) && PeekIOResult() == 0;
  }
  result.begun = begun.size() == names.size();
  if (ok) ok = CommitSafeSaveGroup(begun.data(), begun.size());
  if (!ok)
    for (SafeSave* save : begun) AbandonSafeSave(*save);
  result.written = ok;
  result.ioError = IOResult();
  return result;
}
