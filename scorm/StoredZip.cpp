// SPDX-License-Identifier: MIT
#include "StoredZip.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace {

// Writes a zip archive in memory with its files stored uncompressed. storedZip goes through the
// files once, adding each header and its bytes to the archive while it builds the central
// directory beside it, then appends the directory and the end record that locates it. Both records
// of a file get their shared fields from putCommon, so they can't disagree. This table lets
// crc32Of take a byte at a time instead of a bit.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Eight shifts, one a bit, with the polynomial mixed in when a 1 falls out. For 128 that
    // happens just on the last, so its entry is 0xEDB88320 itself.
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// Little-endian fields, as zip writes every number.
void put16(std::string& out, std::uint32_t value) {
  // Bits above the low 16 are dropped, so the caller must pass a value that fits.
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Years since 1980 from bit 9, the month from bit 5, then the day; month and day count from 1.
// With a fixed date, the same files give the same archive bytes.
constexpr std::uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::uint32_t kVersion = 20;                       // zip 2.0

// The fields a file's local header and its central entry share.
void putCommon(std::string& out, const ZippedFile& file, std::uint32_t crc) {
  put16(out, 0);  // flags
  put16(out, 0);  // stored
  put16(out, 0);  // time 00:00:00
  put16(out, kDosDate);
  put32(out, crc);
  // The two sizes are equal because nothing is compressed.
  put32(out, static_cast<std::uint32_t>(file.bytes.size()));  // compressed
  put32(out, static_cast<std::uint32_t>(file.bytes.size()));
  put16(out, static_cast<std::uint32_t>(file.name.size()));
  put16(out, 0);  // no extra field
}

}  // namespace

unsigned long crc32Of(std::string_view bytes) {
  // Starts from all ones and inverts at the end, as zip's CRC-32 does; empty input gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes)
    crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string storedZip(const std::vector<ZippedFile>& files) {
  std::string archive, directory;
  for (const ZippedFile& file : files) {
    assert(file.bytes.size() < 0xFFFFFFFFu && archive.size() < 0xFFFFFFFFu);
    const auto crc = static_cast<std::uint32_t>(crc32Of(file.bytes));
    // Taken before the header is added, as the directory must point at the header's first byte. A
    // first file named "a" with 3 bytes takes 30 + 1 + 3, so the second starts at 34.
    const auto offset = static_cast<std::uint32_t>(archive.size());
    put32(archive, 0x04034B50);  // local file header
    put16(archive, kVersion);
    putCommon(archive, file, crc);
    archive += file.name;
    archive += file.bytes;

    put32(directory, 0x02014B50);  // central directory entry
    put16(directory, kVersion);    // made by: MS-DOS, zip 2.0
    put16(directory, kVersion);
    putCommon(directory, file, crc);
    put16(directory, 0);  // no comment
    put16(directory, 0);  // disk 0
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += file.name;
  }
  // Also measured before the append, since the end record needs where the directory begins.
  const auto directoryStart = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  put32(archive, 0x06054B50);  // end of central directory
  put16(archive, 0);
  put16(archive, 0);
  // The entries on this disk and in all, equal in a single-disk archive. The field has 16 bits.
  put16(archive, static_cast<std::uint32_t>(files.size()));
  put16(archive, static_cast<std::uint32_t>(files.size()));
  put32(archive, static_cast<std::uint32_t>(directory.size()));
  put32(archive, directoryStart);
  put16(archive, 0);  // no comment
  return archive;
}
