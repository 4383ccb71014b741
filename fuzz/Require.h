// SPDX-License-Identifier: MIT
// Require: how a fuzz target says that an input broke a rule: it stops at
// once, so that libFuzzer keeps the input that did it.
#pragma once

#include <cstdlib>

inline void require(bool condition) {
  if (!condition) std::abort();
}
