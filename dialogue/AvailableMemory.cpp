// SPDX-License-Identifier: MIT
#include "AvailableMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

// The value of a "Name:   123 kB" line, in bytes, or -1 if there is none.
std::int64_t field(std::string_view meminfo, std::string_view name) {
  for (std::size_t at = 0; at < meminfo.size();) {
    const std::size_t end = std::min(meminfo.find('\n', at), meminfo.size());
    std::string_view line = meminfo.substr(at, end - at);
    // On a last line with no newline, end is the text's size, so at moves past it and the loop
    // ends.
    at = end + 1;
    // The colon must follow the name directly, so a longer name that merely begins with it is
    // passed over.
    if (!line.starts_with(name) || !line.substr(name.size()).starts_with(':'))
      continue;
    const std::size_t digits = line.find_first_not_of(" \t", name.size() + 1);
    if (digits == std::string_view::npos) return -1;
    line.remove_prefix(digits);
    std::int64_t kib = 0;
    // Parsing stops at the first character that is not a digit, which leaves the unit unread:
    // "SwapFree:   2 kB" gives 2, returned as 2048.
    const auto [stop, error] =
        std::from_chars(line.data(), line.data() + line.size(), kib);
    if (error != std::errc() || kib < 0) return -1;
    return kib * 1024;
  }
  return -1;
}

}  // namespace

std::uint64_t availableMemory(std::string_view meminfo) {
  const std::int64_t available = field(meminfo, "MemAvailable");
  if (available < 0) return std::numeric_limits<std::uint64_t>::max();
  // A missing SwapFree counts as no swap, while a missing MemAvailable has already returned the
  // maximum, under which every request fits.
  const std::int64_t swap = field(meminfo, "SwapFree");
  return static_cast<std::uint64_t>(available) +
         static_cast<std::uint64_t>(swap < 0 ? 0 : swap);
}

bool memoryFits(std::uint64_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      bytes > limit.rlim_cur)
    return false;
  std::ifstream file("/proc/meminfo");
  // If the file cannot be opened the text is empty, so availableMemory finds no field and the
  // answer is true.
  const std::string meminfo{std::istreambuf_iterator<char>(file), {}};
  return bytes <= availableMemory(meminfo);
}
