// SPDX-License-Identifier: MIT
// Destination: where a name given to -o leads, decided by what it opens and
// not by how it is spelled, and whether it can be written there at all. A
// name of a descriptor already open (/dev/stdout, /proc/self/fd/1, or any
// other spelling of the same file) is that descriptor; anything else is a
// file, found by following its symbolic links, which is replaced by a
// rename, or a device written directly.
#pragma once

#include <sys/stat.h>

#include <string>

struct Destination {
  // The open descriptor, opened for writing, that names the same file, or
  // -1.
  int descriptor = -1;
  // Otherwise: the file the name's links end at, which need not exist, and
  // its folder.
  std::string file;
  std::string folder;
  bool exists = false;
  struct stat status {};  // of file, when it exists
};

// Finds where path leads. Where it cannot be written, as far as can be
// known before anything is written, returns false with message, the reason
// in words, and error, its errno or 0.
bool findDestination(const std::string& path, Destination& destination,
                     std::string& message, int& error);

// The open descriptor, opened for writing, that is the same file as path
// names, or -1.
int descriptorNamedBy(const std::string& path);
