// SPDX-License-Identifier: MIT
// TurnObserver: what a LessonBuilder tells, of each turn of a page, as its
// pair is read: all that whoever asks the learner about the turn (a Tutor)
// needs, so that the builder itself holds nothing of the asking.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "HtmlPage.h"
#include "TurnSteps.h"

// A turn whose pair was just read. What it refers to lasts only while
// pairRead runs.
struct ReadTurn {
  const Forest& forest;  // as listed, before the pair
  Pair pair;
  std::int64_t turn = 1;  // from 1 within the session
  int nodes = 0;          // the session's node count
  const std::vector<Step>& steps;
  std::string_view sectionId;      // the id of the turn's section
  std::string_view listedSection;  // the section as listed, before its pair
};

class TurnObserver {
 public:
  virtual void pairRead(const ReadTurn& turn) = 0;

 protected:
  ~TurnObserver() = default;
};
