// SPDX-License-Identifier: MIT
// RandomSession: the input of a random session for the web page's examples:
// a node count, then random pairs until one group is left.
#pragma once

#include <cstdint>
#include <string>

// The same seed always gives the same session. Requires nodes >= 1.
std::string randomSessionInput(int nodes, std::uint32_t seed);
