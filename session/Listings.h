// SPDX-License-Identifier: MIT
// Listings: a turn's two listing lines read into a Forest, and every way in
// which they can contradict themselves or each other.
#pragma once

#include <string>
#include <string_view>

#include "Forest.h"

// Reads a parents listing (the text from its heading on) and, unless groups
// is empty, the groups listing that came before it. nodes is the count from
// the construction line, or -1 if none was seen. Returns "" and fills forest,
// or says why the listings are unreadable or contradict each other.
std::string readListings(std::string_view groups, std::string_view parents,
                         int nodes, Forest& forest);

// Returns the number of entries of a parents listing, or -1 if its text is
// not one.
long countEntries(std::string_view parents);
