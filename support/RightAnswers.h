// SPDX-License-Identifier: MIT
// RightAnswers: the answers file of a learner who answered every question
// of an assignment rightly, as the web edition saves it, for the tests and
// the fuzz target of grading.
#pragma once

#include <string>

#include "Grading.h"

inline std::string rightAnswersFile(const Assignment& assignment,
                                    const std::string& name) {
  std::string file = std::string(kAnswersHeading) + "\n" +
                     assignmentLine(assignment) + "\nname " + name + "\n";
  int total = 0;
  const auto turns = assignedTurns(assignment);
  for (std::size_t t = 0; t < turns.size(); ++t) {
    for (const Question& q : turns[t].questions) {
      file += "answer " + std::to_string(t + 1) + " " +
              std::string(kindName(q.kind)) + " " + q.answer + "\n";
      ++total;
    }
  }
  return file + "score " + std::to_string(total) + " of " +
         std::to_string(total) + "\n";
}
