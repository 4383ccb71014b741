// SPDX-License-Identifier: MIT
// Feeds answers files to the grader: arbitrary bytes, and the right file of
// an answer key the input picks, with the rest of the input spliced into
// it. Checks that a file is graded or refused, never crashes, that a grade
// adds up (no more right than answered, no more answered than asked, and
// every question not right named as missed), that the right file of a key
// is graded full marks, and that the table and the CSV carry no byte that
// could drive a terminal, whatever the file holds. And that a file read,
// written again as the page writes one, grades as it did.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerKeys.h"
#include "AnswersFile.h"
#include "Grading.h"
#include "Require.h"

namespace {

// Whether text holds a control character but the line end, DEL, or a C1
// control in UTF-8.
bool holdsControls(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
    const auto next =
        i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) return true;
  }
  return false;
}

// The grade of file written again as the page writes it is grade: the
// writer and the reader agree. A given that ends in a carriage return is
// one the page never writes, and the reader takes it off the line.
void requireWrittenAgain(const AnswersFile& file,
                         const std::optional<Grade>& grade) {
  if (std::any_of(file.answers.begin(), file.answers.end(),
                  [](const GivenAnswer& a) { return a.given.ends_with('\r'); }))
    return;
  std::string problem;
  const auto again = gradeAnswers(answersFileText(file), problem);
  require(again.has_value() == grade.has_value());
  if (!grade) return;
  require(again->assignment.seed == grade->assignment.seed &&
          again->byMoves == grade->byMoves && again->right == grade->right &&
          again->answered == grade->answered && again->total == grade->total &&
          again->claimedRight == grade->claimedRight &&
          again->claimedAnswered == grade->claimedAnswered &&
          again->missed == grade->missed &&
          again->misconceptions == grade->misconceptions &&
          again->name == savedName(grade->name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text(bytes);
  const AnswerKey* key = nullptr;
  if (size >= 3 && data[0] % 2 == 0) {
    // A right file, cut where the input says, with the input after it.
    key = &kAnswerKeys[data[1] % kAnswerKeys.size()];
    const std::string right = answersFileOf(*key, "fuzz");
    const std::size_t kept = right.size() * data[2] / 255;
    text = right.substr(0, kept) + std::string(bytes.substr(3));
    if (kept < right.size() || size > 3) key = nullptr;
  }
  std::string problem;
  const auto grade = gradeAnswers(text, problem);
  require(grade.has_value() == problem.empty());
  if (key != nullptr) require(grade && grade->right == questionsOf(*key));
  std::vector<GradedFile> files{
      {std::string(bytes.substr(0, 64)), grade, problem, false}};
  markOtherAssignments(files, std::nullopt);
  require(!holdsControls(gradeTable(files)));
  require(!holdsControls(gradeCsv(files)));
  std::string unread;
  if (const auto file = readAnswersFile(text, unread))
    requireWrittenAgain(*file, grade);
  if (grade) {
    require(grade->right <= grade->answered && grade->answered <= grade->total);
    require(static_cast<int>(grade->missed.size()) ==
            grade->total - grade->right);
  }
  return 0;
}
