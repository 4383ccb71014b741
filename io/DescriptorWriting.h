// SPDX-License-Identifier: MIT
// DescriptorWriting: writing all of a text to a descriptor, for the
// programs' own outputs.
#pragma once

#include <cstddef>

// Writes all of size bytes of text to fd, waiting for a descriptor that
// whoever started the program left non-blocking. Returns false, with errno
// that of the failure, when a write fails.
bool writeAll(int fd, const char* text, std::size_t size);
