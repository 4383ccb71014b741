// SPDX-License-Identifier: MIT
#include "Destination.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "Messages.h"

namespace {

// How many descriptors are looked through for one that is the named file:
// far more than a shell hands on.
constexpr int kScannedDescriptors = 1024;
// How many symbolic links a name may pass through, as the kernel allows.
constexpr int kMaxLinks = 40;

bool isSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isOpenForWriting(int fd, const struct stat& file) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !isSameFile(status, file)) return false;
  const int mode = fcntl(fd, F_GETFL);
  return mode >= 0 && (mode & O_ACCMODE) != O_RDONLY;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "."
         : slash == 0               ? "/"
                                    : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Refusal {
  std::string message;
  int error = 0;
};

// A link that another user planted in a sticky, world-writable folder such
// as /tmp is not followed, as the kernel's open does not follow it, so that
// nobody can point a name someone is about to write at a file of theirs.
std::optional<Refusal> checkLinkOwner(const std::string& link,
                                      const struct stat& linkStatus,
                                      const std::string& name) {
  const std::string folder = folderOf(link);
  struct stat status;
  if (stat(folder.c_str(), &status) != 0) return std::nullopt;
  const bool sticky =
      (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  const uid_t user = geteuid();
  if (!sticky || linkStatus.st_uid == user || linkStatus.st_uid == status.st_uid)
    return std::nullopt;
  return Refusal{"cannot write to " + name + ": " + quote(link) +
                 " is a symbolic link that another user made in the sticky "
                 "folder " +
                 quote(folder) + ", and is not followed"};
}

// Follows the links path passes through to the name they end at.
std::optional<Refusal> followLinks(std::string& path, const std::string& name) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return std::nullopt;
    if (auto refused = checkLinkOwner(path, status, name)) return refused;
    // A descriptor's link in /proc names no file to replace: the descriptor
    // itself, had it been open for writing, would have been found.
    struct statfs filesystem;
    if (statfs(folderOf(path).c_str(), &filesystem) == 0 &&
        filesystem.f_type == PROC_SUPER_MAGIC)
      return Refusal{"cannot write to " + name +
                     ": it names no descriptor open here for writing"};
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || length == sizeof target)
      return Refusal{"cannot write to " + name, ENAMETOOLONG};
    std::string next(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos)
      next = path.substr(0, slash + 1) + next;
    path = std::move(next);
  }
  return Refusal{"cannot write to " + name, ELOOP};
}

// The inode flags of path (FS_APPEND_FL, FS_IMMUTABLE_FL, ...), or 0 where
// they cannot be read.
long attributesOf(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  long flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  close(fd);
  return flags;
}

// The mount a name lies on, or 0 where the kernel cannot tell.
unsigned long long mountOf(const std::string& path) {
  struct statx status;
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &status) != 0 ||
      (status.stx_mask & STATX_MNT_ID) == 0)
    return 0;
  return status.stx_mnt_id;
}

// Whether renaming over the existing file in folder would be refused: a
// folder with the sticky bit, such as /tmp, lets only the owner of a file,
// of the folder, or a privileged user, replace it.
bool replacingIsRefused(const std::string& folder, const struct stat& file) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_ISVTX) == 0)
    return false;
  const uid_t user = geteuid();
  return user != 0 && user != file.st_uid && user != status.st_uid;
}

// What would make the rename that ends a run fail, found out now, before
// the session is recorded, instead of once it has been.
std::optional<Refusal> checkReplacing(const Destination& destination,
                                      const std::string& name) {
  long limit = pathconf(destination.folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  if (baseNameOf(destination.file).size() > static_cast<std::size_t>(limit) ||
      destination.file.size() >= PATH_MAX)
    return Refusal{"cannot write to " + name, ENAMETOOLONG};
  if (!destination.exists) return std::nullopt;
  // Replacing needs only the folder's permission; the file's own is kept
  // too, as the shell keeps it.
  if (faccessat(AT_FDCWD, destination.file.c_str(), W_OK, AT_EACCESS) != 0)
    return Refusal{"cannot write to " + name, errno};
  const long file = attributesOf(destination.file);
  if ((file & FS_APPEND_FL) != 0)
    return Refusal{"cannot replace " + name +
                   ": it is append-only (>> adds to it)"};
  const long folder = attributesOf(destination.folder);
  if (((file | folder) & FS_IMMUTABLE_FL) != 0 || (folder & FS_APPEND_FL) != 0)
    return Refusal{"cannot replace " + name, EPERM};
  const unsigned long long mount = mountOf(destination.file);
  if (mount != 0 && mount != mountOf(destination.folder))
    return Refusal{"cannot replace " + name + ": it is a mount point", 0};
  if (replacingIsRefused(destination.folder, destination.status))
    return Refusal{"cannot replace " + name, EPERM};
  return std::nullopt;
}

}  // namespace

int descriptorNamedBy(const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) != 0) return -1;
  // Standard output first: a terminal is often open as every one of the
  // three.
  if (isOpenForWriting(STDOUT_FILENO, file)) return STDOUT_FILENO;
  for (int fd = 0; fd < kScannedDescriptors; ++fd) {
    if (fd != STDOUT_FILENO && isOpenForWriting(fd, file)) return fd;
  }
  return -1;
}

bool findDestination(const std::string& path, Destination& destination,
                     std::string& message, int& error) {
  destination = Destination{};
  const std::string name = quote(path);
  auto refuse = [&](const Refusal& refusal) {
    message = refusal.message;
    error = refusal.error;
    return false;
  };
  destination.descriptor = descriptorNamedBy(path);
  if (destination.descriptor >= 0) return true;
  destination.file = path;
  if (auto refused = followLinks(destination.file, name)) return refuse(*refused);
  destination.folder = folderOf(destination.file);
  destination.exists = stat(destination.file.c_str(), &destination.status) == 0;
  if (destination.exists && !S_ISREG(destination.status.st_mode)) return true;
  if (auto refused = checkReplacing(destination, name)) return refuse(*refused);
  return true;
}
