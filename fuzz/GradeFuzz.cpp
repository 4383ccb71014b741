// SPDX-License-Identifier: MIT
// Feeds answers files to the grader: arbitrary bytes, and a right file for
// an assignment the input picks, with the rest of the input spliced into
// it. Checks that a file is graded or refused, never crashes, and that a
// grade adds up: no more right than answered, no more answered than asked,
// and every question not right named as missed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Grading.h"
#include "Require.h"
#include "RightAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text(bytes);
  if (size >= 3 && data[0] % 2 == 0) {
    // A right file, cut where the input says, with the input after it,
    // of either version.
    const Assignment assignment{data[1], kMinAssignedNodes + data[2] % 15,
                                kMinAssignedTurns + data[1] % kMaxAssignedTurns,
                                1 + data[0] / 2 % kAssignmentVersion};
    const std::string right = rightAnswersFile(assignment, "fuzz");
    text = right.substr(0, right.size() * data[2] / 255) +
           std::string(bytes.substr(3));
  }
  std::string problem;
  const auto grade = gradeAnswers(text, problem);
  require(grade.has_value() == problem.empty());
  if (grade) {
    require(grade->right <= grade->answered && grade->answered <= grade->total);
    require(static_cast<int>(grade->missed.size()) ==
            grade->total - grade->right);
    require(!gradeTable({{"f", grade, ""}}).empty());
  }
  return 0;
}
