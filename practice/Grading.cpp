// SPDX-License-Identifier: MIT
#include "Grading.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>

#include "Messages.h"
#include "TextWidth.h"
#include "TurnMoves.h"

namespace {

// The characters of a learner's name that the table shows: a longer one is
// cut, as messages cut what they quote, so that one name cannot widen
// every row.
constexpr std::size_t kShownNameCharacters = 40;

// Text from a file or the command line as the table and the CSV show it: as
// it is where all of it is printable, quoted as messages quote it where it
// is not, so that nothing in it can drive a terminal or hide what it says.
std::string shown(std::string_view text) {
  return isPrintable(text) ? std::string(text) : quote(text);
}

std::string shownName(std::string_view name) {
  if (name.empty()) return "-";
  const std::string_view kept = leadingCharacters(name, kShownNameCharacters);
  return shown(kept) + (kept.size() < name.size() ? "..." : "");
}

std::string joined(const std::vector<std::string>& parts,
                   std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// A cell of CSV: quoted where it holds what would split it (a comma, or a
// semicolon where a spreadsheet takes that for the separator), or would be
// read as a formula by a spreadsheet.
std::string csvCell(const std::string& text) {
  const bool formula =
      !text.empty() &&
      std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  std::string cell = formula ? "'" + text : text;
  if (cell.find_first_of(",;\"\n\r") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string scoreOf(int right, int of) {
  return std::to_string(right) + " of " + std::to_string(of);
}

// The rows as columns padded to the width each takes on a terminal; the
// last column is not padded.
std::string lined(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths(rows[0].size() - 1);
  for (const auto& row : rows)
    for (std::size_t c = 0; c < widths.size(); ++c)
      widths[c] = std::max(widths[c], displayWidth(row[c]));
  std::string table;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < widths.size(); ++c)
      table += row[c] + std::string(widths[c] - displayWidth(row[c]) + 2, ' ');
    table += row.back() + "\n";
  }
  return table;
}

int timesNamed(const Grade& grade, const std::string& name) {
  const auto it = grade.misconceptions.find(name);
  return it == grade.misconceptions.end() ? 0 : it->second;
}

// The misconceptions a grade counts, "halving 2, start-only 1" in the
// order of kMisconceptions; "-" for none.
std::string misconceptionsSeen(const Grade& grade) {
  std::vector<std::string> seen;
  for (const Misconception& m : kMisconceptions)
    if (const int times = timesNamed(grade, m.name); times > 0)
      seen.push_back(m.name + (" " + std::to_string(times)));
  return seen.empty() ? "-" : joined(seen, ", ");
}

// The moves made in one turn, judged again from the forest it starts on
// as the page judged them, into grade; the moves not made count as missed.
// evidence is the session's, as the page's is. Returns the moves of the
// turn's own that were left over: those made after its moves were done.
std::size_t gradeTurn(const AssignedTurn& assigned, int turn,
                      std::span<const GivenMove> made, Evidence& evidence,
                      Grade& grade) {
  TurnMoves moves(assigned.before, assigned.a, assigned.b);
  std::size_t next = 0;
  while (moves.action() != Action::kCheck) {
    const std::string action(actionName(moves.action()));
    Evidence unmade = evidence;  // a move not made shows nothing
    const bool given = next < made.size();
    const Verdict verdict =
        moves.judge(given ? made[next].move : Move{MoveKind::kSame},
                    given ? evidence : unmade);
    ++grade.total;
    if (given) ++grade.answered, ++next;
    if (given && verdict.right) ++grade.right;
    if (!given || !verdict.right)
      grade.missed.push_back("turn " + std::to_string(turn) + " " + action);
    if (given)
      for (std::string_view name : verdict.misconceptions)
        ++grade.misconceptions[std::string(name)];
  }
  return made.size() - next;
}

std::optional<Grade> gradeMoves(const AnswersFile& file, std::string& problem) {
  const std::vector<AssignedTurn> turns = assignedTurns(file.assignment);
  Grade grade{file.name,         file.assignment,      0,  0,    0,
              file.claimedRight, file.claimedAnswered, {}, true, {}};
  Evidence evidence;
  std::span<const GivenMove> left(file.moves);
  for (std::size_t t = 0; t < turns.size(); ++t) {
    const int turn = static_cast<int>(t) + 1;
    std::size_t of = 0;  // the turn's moves, which come before the next's
    while (of < left.size() && left[of].turn == turn) ++of;
    const std::size_t over =
        gradeTurn(turns[t], turn, left.first(of), evidence, grade);
    if (over > 0) {
      problem = "line " + std::to_string(left[of - over].line) +
                ": a move after turn " + std::to_string(turn) +
                "'s moves are done";
      return std::nullopt;
    }
    left = left.subspan(of);
  }
  if (!left.empty()) {
    const bool late = left[0].turn > static_cast<int>(turns.size());
    problem = "line " + std::to_string(left[0].line) +
              (late ? ": turn " + std::to_string(left[0].turn) +
                          " is never asked: the assignment's nodes are one "
                          "group after turn " +
                          std::to_string(turns.size())
                    : ": a move of turn " + std::to_string(left[0].turn) +
                          " after a later turn's");
    return std::nullopt;
  }
  return grade;
}

// The assignment a grade is of, and how it was done: "7 8 10 v2", with
// " do" after it where it was done by moves, as its file's line says.
std::string assignmentDone(const Grade& grade) {
  return assignmentWords(grade.assignment) +
         std::string(grade.byMoves ? kByMovesMark : "");
}

// Misconceptions have their columns where a file was done by moves.
bool anyByMoves(const std::vector<GradedFile>& files) {
  return std::any_of(files.begin(), files.end(), [](const GradedFile& f) {
    return f.grade && f.grade->byMoves;
  });
}

}  // namespace

std::optional<Grade> gradeAnswers(const AnswersFile& file,
                                  std::string& problem) {
  problem.clear();
  if (file.byMoves) return gradeMoves(file, problem);
  const std::vector<AssignedTurn> turns = assignedTurns(file.assignment);
  std::map<std::pair<int, QuestionKind>, std::string_view> given;
  for (const GivenAnswer& answer : file.answers) {
    if (answer.turn > static_cast<int>(turns.size())) {
      problem = "line " + std::to_string(answer.line) + ": turn " +
                std::to_string(answer.turn) +
                " is never asked: the assignment's nodes are one group "
                "after turn " +
                std::to_string(turns.size());
      return std::nullopt;
    }
    given.emplace(std::pair{answer.turn, answer.kind}, answer.given);
  }
  Grade grade{file.name,         file.assignment,      0,  0,     0,
              file.claimedRight, file.claimedAnswered, {}, false, {}};
  for (std::size_t t = 0; t < turns.size(); ++t) {
    const int turn = static_cast<int>(t) + 1;
    for (const Question& question : turns[t].questions) {
      ++grade.total;
      const auto it = given.find({turn, question.kind});
      if (it != given.end()) ++grade.answered;
      if (it != given.end() &&
          canonicalAnswer(question.kind, it->second, file.assignment.nodes) ==
              question.answer) {
        ++grade.right;
      } else {
        grade.missed.push_back("turn " + std::to_string(turn) + " " +
                               std::string(kindName(question.kind)));
      }
    }
  }
  return grade;
}

std::optional<Grade> gradeAnswers(std::string_view text, std::string& problem) {
  const std::optional<AnswersFile> file = readAnswersFile(text, problem);
  return file ? gradeAnswers(*file, problem) : std::nullopt;
}

int markOtherAssignments(std::vector<GradedFile>& files,
                         const std::optional<Assignment>& set, bool byMoves) {
  std::string expected = set ? assignmentWords(*set) : "";
  if (!set) {
    std::map<std::string, int> counts;
    int most = 0;
    for (const GradedFile& file : files) {
      if (!file.grade) continue;
      const std::string words = assignmentWords(file.grade->assignment);
      if (++counts[words] > most) most = counts[words], expected = words;
    }
  }
  int marked = 0;
  for (GradedFile& file : files) {
    file.anotherAssignment =
        file.grade && (assignmentWords(file.grade->assignment) != expected ||
                       (byMoves && !file.grade->byMoves));
    marked += file.anotherAssignment;
  }
  return marked;
}

std::string gradeTable(const std::vector<GradedFile>& files) {
  const bool byMoves = anyByMoves(files);
  // The misconceptions come before the moves missed, which are last, as
  // the questions missed are, so that one long list widens no other row.
  std::vector<std::vector<std::string>> rows{
      {"FILE", "ASSIGNMENT", "NAME", "SCORE", "CLAIMED"}};
  if (byMoves) rows[0].push_back("MISCONCEPTIONS");
  rows[0].push_back("MISSED");
  for (const GradedFile& file : files) {
    std::vector<std::string> row{shown(file.path), "", "", "", ""};
    if (file.grade) {
      const Grade& g = *file.grade;
      row = {shown(file.path),
             assignmentDone(g) +
                 (file.anotherAssignment ? " (another assignment)" : ""),
             shownName(g.name), scoreOf(g.right, g.total),
             scoreOf(g.claimedRight, g.claimedAnswered) +
                 (g.claimMatches() ? "" : " (does not match)")};
    }
    if (byMoves)
      row.push_back(file.grade && file.grade->byMoves
                        ? misconceptionsSeen(*file.grade)
                        : "");
    row.push_back(!file.grade ? "unreadable: " + file.problem
                  : file.grade->missed.empty()
                      ? "-"
                      : joined(file.grade->missed, ", "));
    rows.push_back(row);
  }
  return lined(rows);
}

std::string gradeCsv(const std::vector<GradedFile>& files) {
  const bool byMoves = anyByMoves(files);
  std::string csv =
      "file,name,right,total,claimed right,claimed answered,"
      "claim matches,missed,problem,assignment,assignment matches";
  // Then, where a file was done by moves, how often it named each
  // misconception.
  for (const Misconception& m :
       byMoves ? kMisconceptions : std::span<const Misconception>())
    csv += std::string(",") + m.name;
  csv += "\n";
  for (const GradedFile& file : files) {
    std::vector<std::string> cells{shown(file.path)};
    if (file.grade) {
      const Grade& g = *file.grade;
      cells.insert(
          cells.end(),
          {shown(g.name), std::to_string(g.right), std::to_string(g.total),
           std::to_string(g.claimedRight), std::to_string(g.claimedAnswered),
           g.claimMatches() ? "yes" : "no", joined(g.missed, "; "), "",
           assignmentDone(g), file.anotherAssignment ? "no" : "yes"});
    } else {
      cells.insert(cells.end(),
                   {"", "", "", "", "", "", "", file.problem, "", ""});
    }
    for (const Misconception& m :
         byMoves ? kMisconceptions : std::span<const Misconception>())
      cells.push_back(file.grade && file.grade->byMoves
                          ? std::to_string(timesNamed(*file.grade, m.name))
                          : "");
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) csv += ',';
      csv += csvCell(cells[c]);
    }
    csv += "\n";
  }
  return csv;
}

namespace {

// A key: each turn's pair, then what keyOf says of the turn.
template <typename KeyOfTurn>
std::string keyOfTurns(const Assignment& assignment, KeyOfTurn&& keyOf) {
  std::string key;
  const std::vector<AssignedTurn> turns = assignedTurns(assignment);
  for (std::size_t t = 0; t < turns.size(); ++t)
    key += "turn " + std::to_string(t + 1) + ": unify " +
           std::to_string(turns[t].a) + " with " + std::to_string(turns[t].b) +
           "\n" + keyOf(turns[t]);
  return key;
}

}  // namespace

std::string answerKey(const Assignment& assignment) {
  return keyOfTurns(assignment, [](const AssignedTurn& turn) {
    std::string answers;
    for (const Question& q : turn.questions)
      answers += "  " + std::string(kindName(q.kind)) + ": " +
                 answerInWords(q.kind, q.answer) + "\n";
    return answers;
  });
}

std::string moveKey(const Assignment& assignment) {
  return keyOfTurns(assignment, [](const AssignedTurn& turn) {
    // The class's moves, as a judge makes them whatever it is given.
    std::string moves = "  moves:";
    TurnMoves made(turn.before, turn.a, turn.b);
    Evidence unused;
    for (const char* by = " "; made.action() != Action::kCheck; by = ", ")
      moves +=
          by + moveText(made.judge(Move{MoveKind::kSame}, unused).rightMove);
    return moves + "\n";
  });
}
