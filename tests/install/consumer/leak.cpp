// SPDX-License-Identifier: MIT
// Must not compile: the project's own headers are not the library's
// interface. LEAK_HEADER names one of them.
#include LEAK_HEADER
