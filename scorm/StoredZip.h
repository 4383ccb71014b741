// SPDX-License-Identifier: MIT
// StoredZip: a zip archive of a few named files, stored without
// compression, which every unzip and every course site reads. The page a
// package holds is a few MiB at most, far from zip's 4 GiB limits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ZippedFile {
  std::string name;  // a relative path with '/' between folders, ASCII
  std::string bytes;
};

// The archive's bytes, its files in the order given, each dated to the
// archive format's first possible moment so that the same files always
// make the same archive.
std::string storedZip(const std::vector<ZippedFile>& files);

// The CRC-32 of bytes (the zip and PNG polynomial, 0xEDB88320 reflected).
unsigned long crc32Of(std::string_view bytes);
