// SPDX-License-Identifier: MIT
// AvailableMemory: whether memory can be had before it is asked for. Linux
// promises more memory than it has: an allocation beyond it succeeds, and
// the process is killed once it touches the pages, with no message.
#pragma once

#include <cstdint>
#include <string_view>

// The bytes that /proc/meminfo's text says can still be had without
// killing a process: MemAvailable and SwapFree. UINT64_MAX when the text
// gives no MemAvailable.
std::uint64_t availableMemory(std::string_view meminfo);

// Whether bytes more fit, as /proc/meminfo tells and within the address
// space limit (RLIMIT_AS). True when neither can be read.
bool memoryFits(std::uint64_t bytes);
