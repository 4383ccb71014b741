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
#include <string_view>
#include <utility>
#include <vector>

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

// How fd has file open: its status flags, or -1 where it is another file
// or not open for writing.
int openingOf(int fd, const struct stat& file) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !isSameFile(status, file)) return -1;
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY ? flags : -1;
}

// Whether writing through a descriptor of file, opened with flags, in place
// would leave part of the old file behind the output: a regular file open
// for reading and writing, but not appending, as the shell's <> opens it.
bool leavesTheOldTail(int flags, const struct stat& file) {
  return S_ISREG(file.st_mode) && (flags & O_ACCMODE) == O_RDWR &&
         (flags & O_APPEND) == 0;
}

// The first of the descriptors that has file open for writing and is
// written in place, or -1; with inPlace false, the first that has it open
// so that it is not.
int descriptorOf(const struct stat& file, bool inPlace) {
  auto fits = [&](int fd) {
    const int flags = openingOf(fd, file);
    return flags >= 0 && leavesTheOldTail(flags, file) != inPlace;
  };
  // Standard output first: a terminal is often open as every one of the
  // three.
  if (fits(STDOUT_FILENO)) return STDOUT_FILENO;
  for (int fd = 0; fd < kScannedDescriptors; ++fd) {
    if (fd != STDOUT_FILENO && fits(fd)) return fd;
  }
  return -1;
}

struct Refusal {
  std::string message;
  int error = 0;
  bool plantedLink = false;  // refused for a link another user planted
};

// A name walked one part at a time: the folder reached, and what is left.
struct Walk {
  explicit Walk(std::string quotedName) : name(std::move(quotedName)) {}
  ~Walk() {
    if (folder >= 0) close(folder);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  std::string name;                // the whole name, quoted, for messages
  int folder = -1;                 // the folder reached, opened with O_PATH
  std::string shown;               // its name, as messages give it
  std::vector<std::string> parts;  // the parts left, the next one last
  int links = 0;                   // the symbolic links followed so far
};

std::string folderNameOf(const Walk& walk) {
  return walk.shown.empty() ? "." : walk.shown;
}

std::string shownWith(const std::string& shown, const std::string& part) {
  if (shown.empty()) return part;
  return shown.back() == '/' ? shown + part : shown + "/" + part;
}

// Puts the parts of path before those left. A name that ends in a slash
// names a folder, as it would with a last part ".".
void addParts(Walk& walk, std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != path.npos;
       start = slash + 1) {
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
  }
  parts.emplace_back(start < path.size() ? path.substr(start) : ".");
  walk.parts.insert(walk.parts.end(), parts.rbegin(), parts.rend());
}

// Starts the walk of path, or of a link's target, at "/" or at the folder
// reached.
std::optional<Refusal> startAt(Walk& walk, std::string_view path) {
  if (path.starts_with('/')) {
    const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return Refusal{"cannot write in '/'", errno};
    if (walk.folder >= 0) close(walk.folder);
    walk.folder = root;
    walk.shown = "/";
  } else if (walk.folder < 0) {
    walk.folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (walk.folder < 0) return Refusal{"cannot write in '.'", errno};
  }
  addParts(walk, path);
  return std::nullopt;
}

// The kernel's rule for a sticky, world-writable folder such as /tmp (its
// protected_symlinks, which may be off): a link that neither the user nor
// the folder's owner made is not followed, so that nobody can point a name
// someone is about to write at a file of theirs.
bool isPlantedByAnother(const struct stat& folder, const struct stat& link) {
  const bool shared =
      (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

bool isOnProc(int fd) {
  struct statfs filesystem;
  return fstatfs(fd, &filesystem) == 0 && filesystem.f_type == PROC_SUPER_MAGIC;
}

void enterFolder(Walk& walk, int folder, const std::string& part) {
  close(walk.folder);
  walk.folder = folder;
  walk.shown = shownWith(walk.shown, part);
}

// Follows a link of /proc. A descriptor's link names no file to replace:
// the descriptor itself, had it been open for writing, would have been
// found. As a folder, such as /proc/self/cwd, only the kernel can follow it.
std::optional<Refusal> followOnProc(Walk& walk, const std::string& part,
                                    bool last) {
  struct stat file;
  if (last && fstatat(walk.folder, part.c_str(), &file, 0) == 0 &&
      descriptorOf(file, false) >= 0)
    return Refusal{"cannot write to " + walk.name +
                   ": it is open here for reading and writing, and would "
                   "be written over in place; name the file instead"};
  if (last)
    return Refusal{"cannot write to " + walk.name +
                   ": it names no descriptor open here for writing"};
  const int next =
      openat(walk.folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (next < 0)
    return Refusal{"cannot write in " + quote(shownWith(walk.shown, part)),
                   errno};
  enterFolder(walk, next, part);
  return std::nullopt;
}

// Follows the link part, opened as link, of the folder reached: its target
// is walked next. last says whether it is the last part of the name.
std::optional<Refusal> followLink(Walk& walk, const std::string& part, int link,
                                  const struct stat& linkStatus, bool last) {
  if (++walk.links > kMaxLinks)
    return Refusal{"cannot write to " + walk.name, ELOOP};
  struct stat folder;
  if (fstat(walk.folder, &folder) != 0)
    return Refusal{"cannot write to " + walk.name, errno};
  if (isPlantedByAnother(folder, linkStatus))
    return Refusal{
        "cannot write to " + walk.name + ": " +
            quote(shownWith(walk.shown, part)) +
            " is a symbolic link that another user made in the sticky "
            "folder " +
            quote(folderNameOf(walk)) + ", and is not followed",
        0, true};
  if (isOnProc(walk.folder)) return followOnProc(walk, part, last);
  char target[PATH_MAX];
  const ssize_t length = readlinkat(link, "", target, sizeof target);
  if (length < 0) return Refusal{"cannot write to " + walk.name, errno};
  if (length == sizeof target)
    return Refusal{"cannot write to " + walk.name, ENAMETOOLONG};
  return startAt(walk, {target, static_cast<std::size_t>(length)});
}

// Opens part of the folder reached as itself, never following it, and
// looks at what it is.
int openPart(const Walk& walk, const std::string& part, struct stat& status) {
  const int fd =
      openat(walk.folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Walks into the folder part, or follows the link part.
std::optional<Refusal> walkInto(Walk& walk, const std::string& part) {
  const std::string shown = shownWith(walk.shown, part);
  struct stat status;
  const int fd = openPart(walk, part, status);
  if (fd < 0) return Refusal{"cannot write in " + quote(shown), errno};
  if (S_ISDIR(status.st_mode)) {
    enterFolder(walk, fd, part);
    return std::nullopt;
  }
  std::optional<Refusal> refused =
      S_ISLNK(status.st_mode)
          ? followLink(walk, part, fd, status, false)
          : Refusal{"cannot write in " + quote(shown), ENOTDIR};
  close(fd);
  return refused;
}

// The inode flags (FS_APPEND_FL, FS_IMMUTABLE_FL, ...) of the folder
// reached, or 0 where they cannot be read.
int folderAttributes(const Walk& walk) {
  const int fd = openat(walk.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  close(fd);
  return flags;
}

// The mount a descriptor's file lies on, or 0 where the kernel cannot tell.
unsigned long long mountOf(int fd) {
  struct statx status;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 ||
      (status.stx_mask & STATX_MNT_ID) == 0)
    return 0;
  return status.stx_mnt_id;
}

// Whether renaming over file in folder would be refused: a folder with the
// sticky bit, such as /tmp, lets only the owner of a file, of the folder,
// or a privileged user, replace it.
bool replacingIsRefused(const struct stat& folder, const struct stat& file) {
  if ((folder.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = geteuid();
  return user != 0 && user != file.st_uid && user != folder.st_uid;
}

// A folder that is append-only takes new files but lets none be renamed,
// so the temporary file could never become the one named.
std::optional<Refusal> checkFolderTakesRenames(const Walk& walk,
                                               const std::string& refusal) {
  const int attributes = folderAttributes(walk);
  if ((attributes & FS_APPEND_FL) != 0)
    return Refusal{refusal + ": its folder " + quote(folderNameOf(walk)) +
                   " is append-only"};
  if ((attributes & FS_IMMUTABLE_FL) != 0) return Refusal{refusal, EPERM};
  return std::nullopt;
}

// What would make the rename that ends a run fail to replace file, open as
// fd, found out now, before the session is recorded, instead of once it has
// been. The file's own permission was kept too, as the shell keeps it, by
// opening it for writing.
std::optional<Refusal> checkReplacing(const Walk& walk, int fd,
                                      const struct stat& file) {
  const std::string refusal = "cannot replace " + walk.name;
  if (auto refused = checkFolderTakesRenames(walk, refusal)) return refused;
  const unsigned long long mount = mountOf(fd);
  if (mount != 0 && mount != mountOf(walk.folder))
    return Refusal{refusal + ": it is a mount point"};
  struct stat folder;
  if (fstat(walk.folder, &folder) == 0 && replacingIsRefused(folder, file))
    return Refusal{refusal, EPERM};
  return std::nullopt;
}

void takeFolder(Walk& walk, const std::string& part, Destination& destination) {
  destination.folder = std::exchange(walk.folder, -1);
  destination.file = part;
  destination.folderName = folderNameOf(walk);
}

// The last part, opened for writing as fd: a regular file is replaced,
// anything else written directly.
std::optional<Refusal> settleOpened(Walk& walk, const std::string& part, int fd,
                                    Destination& destination) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    return Refusal{"cannot write to " + walk.name, error};
  }
  if (!S_ISREG(status.st_mode)) {
    destination.direct = fd;
    return std::nullopt;
  }
  std::optional<Refusal> refused = checkReplacing(walk, fd, status);
  close(fd);
  if (refused) return refused;
  destination.exists = true;
  destination.status = status;
  takeFolder(walk, part, destination);
  return std::nullopt;
}

// Why opening the last part for writing was not permitted, where its inode
// flags tell: an append-only or immutable file.
Refusal refusalOfFlags(const Walk& walk, const std::string& part) {
  const int fd =
      openat(walk.folder, part.c_str(),
             O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  int flags = 0;
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  if (fd >= 0) close(fd);
  if ((flags & FS_APPEND_FL) != 0)
    return {"cannot replace " + walk.name +
            ": it is append-only (>> adds to it)"};
  if ((flags & FS_IMMUTABLE_FL) != 0)
    return {"cannot replace " + walk.name, EPERM};
  return {"cannot write to " + walk.name, EPERM};
}

// Settles the last part: opened for writing, without truncating it, it is
// decided on by what was opened. A link is followed; one that is no longer
// a link when opened as itself is looked at again.
std::optional<Refusal> walkToLast(Walk& walk, const std::string& part,
                                  Destination& destination) {
  const int fd = openat(walk.folder, part.c_str(),
                        O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return settleOpened(walk, part, fd, destination);
  const int error = errno;
  if (error == ENOENT) {
    if (auto refused =
            checkFolderTakesRenames(walk, "cannot write to " + walk.name))
      return refused;
    takeFolder(walk, part, destination);
    return std::nullopt;
  }
  if (error == EPERM) return refusalOfFlags(walk, part);
  if (error != ELOOP) return Refusal{"cannot write to " + walk.name, error};
  struct stat status;
  const int link = openPart(walk, part, status);
  if (link < 0) return Refusal{"cannot write to " + walk.name, errno};
  std::optional<Refusal> refused;
  if (S_ISLNK(status.st_mode)) {
    refused = followLink(walk, part, link, status, true);
  } else if (++walk.links > kMaxLinks) {
    refused = Refusal{"cannot write to " + walk.name, ELOOP};
  } else {
    walk.parts.push_back(part);  // changed since: looked at again
  }
  close(link);
  return refused;
}

// Looks at the last part without opening it for writing: a link is
// followed, but not a descriptor's.
std::optional<Refusal> lookAtLast(Walk& walk, const std::string& part) {
  struct stat status;
  const int link = openPart(walk, part, status);
  if (link < 0) return std::nullopt;  // nothing more to see
  std::optional<Refusal> refused;
  if (S_ISLNK(status.st_mode) && !isOnProc(walk.folder))
    refused = followLink(walk, part, link, status, true);
  close(link);
  return refused;
}

// Walks path to its last part, which is settled in destination, or, with
// none, only looked at: a link there is followed, but nothing is opened for
// writing.
std::optional<Refusal> walkName(const std::string& path,
                                Destination* destination) {
  Walk walk(quote(path));
  std::optional<Refusal> refused = startAt(walk, path);
  while (!refused && !walk.parts.empty()) {
    const std::string part = std::move(walk.parts.back());
    walk.parts.pop_back();
    if (!walk.parts.empty()) {
      if (part != ".") refused = walkInto(walk, part);
    } else if (destination != nullptr) {
      refused = walkToLast(walk, part, *destination);
    } else {
      refused = lookAtLast(walk, part);
    }
  }
  return refused;
}

}  // namespace

Destination::~Destination() {
  if (direct >= 0) close(direct);
  if (folder >= 0) close(folder);
}

int descriptorNamedBy(const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) != 0) return -1;
  // The kernel's open follows a link another user planted, where the rule
  // for sticky folders is off: such a name is not one for a descriptor.
  const std::optional<Refusal> refused = walkName(path, nullptr);
  if (refused && refused->plantedLink) return -1;
  return descriptorOf(file, true);
}

bool findDestination(const std::string& path, Destination& destination,
                     std::string& message, int& error) {
  destination.descriptor = descriptorNamedBy(path);
  if (destination.descriptor >= 0) return true;
  const std::optional<Refusal> refused = walkName(path, &destination);
  if (!refused) return true;
  message = refused->message;
  error = refused->error;
  return false;
}
