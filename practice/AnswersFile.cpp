// SPDX-License-Identifier: MIT
#include "AnswersFile.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "Messages.h"

namespace {

// The lines of text, without their line ends; a last line without one is
// kept, so that a file cut short is seen as such.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The next word of line, taken off it.
std::string_view word(std::string_view& line) {
  const auto end = line.find(' ');
  const std::string_view first = line.substr(0, end);
  line =
      end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  return first;
}

std::optional<int> count(std::string_view text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

// What is wrong with the first line, first, of text; "" when it is this
// version's heading. Editors that save a file their own way are named, so
// that the teacher knows how to mend it.
std::string headingProblem(std::string_view text, std::string_view first) {
  if (first == kAnswersHeading) return "";
  if (text.starts_with("\xef\xbb\xbf"))
    return "the file starts with a byte-order mark (U+FEFF), which an "
           "answers file has not: save it as UTF-8 without one";
  if (first.starts_with(kAnswersHeading) &&
      first.substr(kAnswersHeading.size()).starts_with('\r'))
    return "its lines end in a carriage return alone, where an answers "
           "file's end in a line feed: save it with LF or CRLF line ends";
  if (first.starts_with("unionfind answers "))
    return "answers of another version (" + quote(first.substr(0, 40)) +
           "); this program reads \"" + std::string(kAnswersHeading) + "\"";
  return "not a unionfind answers file";
}

// Reads "assignment SEED NODES TURNS", with " vV" after it for a version
// after the first, into file; false, with what is wrong in problem, where
// line is not that.
bool readAssignmentLine(std::string_view line, AnswersFile& file,
                        std::string& problem) {
  file.byMoves = line.ends_with(kByMovesMark);
  if (file.byMoves) line.remove_suffix(kByMovesMark.size());
  const auto assignment = ::readAssignmentLine(line, problem);
  if (assignment) file.assignment = *assignment;
  return assignment.has_value();
}

// Reads "TURN KIND GIVEN", what follows "answer ", into file, where the
// assignment asks that question and the file answers it for the first
// time; false, with what is wrong in problem, otherwise.
bool readAnswer(std::size_t number, std::string_view rest, AnswersFile& file,
                std::set<std::pair<int, QuestionKind>>& answered,
                std::string& problem) {
  const auto turn = count(word(rest));
  const auto kind = kindNamed(word(rest));
  const int turns = file.assignment.turns;
  if (!turn || *turn < 1 || *turn > turns || !kind) {
    problem = "expected \"answer TURN KIND GIVEN\" for a turn from 1 to " +
              std::to_string(turns);
    return false;
  }
  const auto asked = kindsOfTurn(*turn, file.assignment.nodes);
  if (std::find(asked.begin(), asked.end(), *kind) == asked.end()) {
    problem = "turn " + std::to_string(*turn) + " asks no " +
              std::string(kindName(*kind)) + " question";
    return false;
  }
  if (!answered.emplace(*turn, *kind).second) {
    problem = "a second answer to one question";
    return false;
  }
  file.answers.push_back({number, *turn, *kind, std::string(rest)});
  return true;
}

// Reads "TURN GIVEN", what follows "move ", into file; false, with what is
// wrong in problem, where it is not a move of a turn of the assignment.
bool readMove(std::size_t number, std::string_view rest, AnswersFile& file,
              std::string& problem) {
  const auto turn = count(word(rest));
  const auto move = moveNamed(rest, file.assignment.nodes);
  if (!turn || *turn < 1 || *turn > file.assignment.turns || !move) {
    problem = "expected \"move TURN GIVEN\" for a turn from 1 to " +
              std::to_string(file.assignment.turns) +
              ", GIVEN pick NODE, root, confirm, none or same";
    return false;
  }
  file.moves.push_back({number, *turn, *move});
  return true;
}

// Reads "RIGHT of ANSWERED", what follows "score ", into file.
bool readScore(std::string_view rest, AnswersFile& file) {
  const auto right = count(word(rest));
  const bool of = word(rest) == kScoreOfWord;
  const auto answered = count(word(rest));
  if (!right || !of || !answered || !rest.empty()) return false;
  file.claimedRight = *right;
  file.claimedAnswered = *answered;
  return true;
}

// Reads the lines after the heading into file: the assignment, the name,
// the answers and the score, in that order, and nothing after the score.
// Returns the number of the line that is wrong, with problem, or 0.
std::size_t readBody(const std::vector<std::string_view>& lines,
                     AnswersFile& file, std::string& problem) {
  if (lines.size() < 2 || !readAssignmentLine(lines[1], file, problem))
    return 2;
  std::set<std::pair<int, QuestionKind>> answered;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::string_view rest = lines[i];
    const std::string_view key = word(rest);
    if (key == kNameWord && i == 2) {
      file.name = rest;
    } else if (key == kAnswerWord && !file.byMoves) {
      if (!readAnswer(i + 1, rest, file, answered, problem)) return i + 1;
    } else if (key == kMoveWord && file.byMoves) {
      if (!readMove(i + 1, rest, file, problem)) return i + 1;
    } else if (key == kScoreWord) {
      if (!readScore(rest, file)) {
        problem = "expected \"score RIGHT of ANSWERED\"";
      } else if (i + 1 < lines.size()) {
        problem = "nothing may follow the score";
        return i + 2;
      }
      return problem.empty() ? 0 : i + 1;
    } else {
      problem = file.byMoves ? "expected a move or the score"
                             : "expected an answer or the score";
      // An answer among moves, or a move among answers, is named, with the
      // mark of line 2 that says which a file holds.
      if (key == kAnswerWord || key == kMoveWord)
        problem = std::string(key == kMoveWord ? "a move, where"
                                               : "an answer, where") +
                  " the assignment line " +
                  (file.byMoves ? "ends" : "does not end") + " in \"" +
                  std::string(kByMovesMark) +
                  "\", as a file done by moves has: " + problem;
      return i + 1;
    }
  }
  problem = "the file ends before its score: it is cut short";
  return lines.size() + 1;
}

}  // namespace

std::optional<AnswersFile> readAnswersFile(std::string_view text,
                                           std::string& problem) {
  problem.clear();
  const std::vector<std::string_view> lines = linesOf(text);
  problem = headingProblem(text, lines.empty() ? "" : lines[0]);
  std::size_t wrong = problem.empty() ? 0 : 1;
  // The page ends every line it saves.
  if (wrong == 0 && !text.ends_with('\n')) {
    problem = "the file is cut short: its last line has no end";
    wrong = lines.size();
  }
  AnswersFile file;
  if (wrong == 0) wrong = readBody(lines, file, problem);
  if (wrong == 0) return file;
  problem = "line " + std::to_string(wrong) + ": " + problem;
  return std::nullopt;
}

std::string assignmentWords(const Assignment& assignment) {
  return assignmentLine(assignment)
      .substr(std::string_view("assignment ").size());
}

namespace {

// The characters JavaScript's trim() takes off besides the ASCII space
// (the other ASCII ones are controls, made spaces first), in UTF-8.
constexpr std::string_view kWideSpaces[] = {
    "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
    "\u2029", "\u202f", "\u205f", "\u3000", "\ufeff"};

// The white space trim() takes at the start of text, or with atEnd at
// its end; 0 for none.
std::size_t spaceAt(std::string_view text, bool atEnd) {
  if (text.empty()) return 0;
  if ((atEnd ? text.back() : text.front()) == ' ') return 1;
  for (std::string_view space : kWideSpaces)
    if (atEnd ? text.ends_with(space) : text.starts_with(space))
      return space.size();
  return 0;
}

bool isControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

}  // namespace

std::string savedName(std::string_view typed) {
  std::string name;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (!isControl(typed[i])) {
      name += typed[i];
    } else if (i == 0 || !isControl(typed[i - 1])) {
      name += ' ';
    }
  }
  std::string_view kept(name);
  while (const std::size_t n = spaceAt(kept, false)) kept.remove_prefix(n);
  while (const std::size_t n = spaceAt(kept, true)) kept.remove_suffix(n);
  return std::string(kept);
}

std::string answersFileText(const AnswersFile& file) {
  std::string text = std::string(kAnswersHeading) + "\n" +
                     assignmentLine(file.assignment) +
                     std::string(file.byMoves ? kByMovesMark : "") + "\n";
  const auto line = [&text](std::string_view word, const std::string& rest) {
    text += std::string(word) + " " + rest + "\n";
  };
  if (const std::string name = savedName(file.name); !name.empty())
    line(kNameWord, name);
  if (file.byMoves) {
    for (const GivenMove& move : file.moves)
      line(kMoveWord, std::to_string(move.turn) + " " + moveText(move.move));
  } else {
    for (const GivenAnswer& answer : file.answers)
      line(kAnswerWord, std::to_string(answer.turn) + " " +
                            std::string(kindName(answer.kind)) + " " +
                            answer.given);
  }
  line(kScoreWord, std::to_string(file.claimedRight) + " " +
                       std::string(kScoreOfWord) + " " +
                       std::to_string(file.claimedAnswered));
  return text;
}
