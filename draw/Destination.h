// SPDX-License-Identifier: MIT
// Destination: where a name given to -o leads, decided by what it opens and
// not by how it is spelled, and whether it can be written there at all. A
// name of a descriptor already open (/dev/stdout, /proc/self/fd/1, or any
// other spelling of the same file) is that descriptor; anything else is
// walked one part at a time, each folder and symbolic link opened and
// looked at before the next part is looked up in it, to a regular file,
// which is replaced by a rename, or a device written directly.
#pragma once

#include <sys/stat.h>

#include <string>

struct Destination {
  Destination() = default;
  ~Destination();  // closes the descriptors it still holds
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // The inherited descriptor, open for writing, that names the same file
  // and is written through in place, or -1.
  int descriptor = -1;
  // Otherwise, held until taken: a device, pipe or other file that is not
  // a regular one, opened for writing, or -1;
  int direct = -1;
  // else the folder (an O_PATH descriptor) of the regular file to replace
  // or to make, and the file's name in it.
  int folder = -1;
  std::string file;
  std::string folderName;  // the folder as messages name it
  bool exists = false;
  struct stat status {};  // of the file, when it exists
};

// Finds where path leads. Where it cannot be written, as far as can be
// known before anything is written, returns false with message, the reason
// in words, and error, its errno or 0.
bool findDestination(const std::string& path, Destination& destination,
                     std::string& message, int& error);

// The open descriptor, opened for writing, that is the same file as path
// names and is written in place, or -1. A regular file open for reading
// and writing, but not appending, is not written in place: the output would
// land over its first bytes and leave the rest.
int descriptorNamedBy(const std::string& path);
