// SPDX-License-Identifier: MIT
#include "Grading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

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

std::string failed(std::size_t line, const std::string& what,
                   std::string& problem) {
  problem = "line " + std::to_string(line) + ": " + what;
  return problem;
}

// A cell of CSV: quoted where it holds what would split it, or would be
// read as a formula by a spreadsheet.
std::string csvCell(const std::string& text) {
  const bool formula =
      !text.empty() &&
      std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  std::string cell = formula ? "'" + text : text;
  if (cell.find_first_of(",\"\n\r") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string clean(std::string_view text) {
  std::string out;
  for (char c : text)
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return out;
}

}  // namespace

std::optional<Grade> gradeAnswers(std::string_view text, std::string& problem) {
  problem.clear();
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.empty() || lines[0] != kAnswersHeading) {
    if (!lines.empty() && lines[0].starts_with("unionfind answers "))
      failed(1,
             "answers of another version (\"" + clean(lines[0].substr(0, 40)) +
                 "\"); this program reads \"" + std::string(kAnswersHeading) +
                 "\"",
             problem);
    else
      failed(1, "not a unionfind answers file", problem);
    return std::nullopt;
  }
  // The page ends every line it saves.
  if (!text.ends_with('\n')) {
    failed(lines.size(), "the file is cut short: its last line has no end",
           problem);
    return std::nullopt;
  }
  Grade grade;
  std::vector<AssignedTurn> turns;
  std::map<std::pair<int, QuestionKind>, std::string> given;
  bool scored = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t number = i + 1;
    std::string_view rest = lines[i];
    const std::string_view key = word(rest);
    if (scored) {
      if (!lines[i].empty() || i + 1 < lines.size())
        failed(number, "nothing may follow the score", problem);
      if (!problem.empty()) return std::nullopt;
      continue;
    }
    if (i == 1) {
      std::string wrong;
      const auto assignment = readAssignmentLine(lines[i], wrong);
      if (!assignment) {
        failed(number, wrong, problem);
        return std::nullopt;
      }
      grade.assignment = *assignment;
      turns = assignedTurns(*assignment);
      for (const AssignedTurn& turn : turns)
        grade.total += static_cast<int>(turn.questions.size());
    } else if (key == "name" && i == 2) {
      grade.name = clean(rest);
    } else if (key == "answer") {
      const auto turn = count(word(rest));
      const auto kind = kindNamed(word(rest));
      if (!turn || *turn < 1 || *turn > static_cast<int>(turns.size()) ||
          !kind) {
        failed(number,
               "expected \"answer TURN KIND GIVEN\" for a turn from 1 to " +
                   std::to_string(turns.size()),
               problem);
        return std::nullopt;
      }
      const auto& asked = turns[static_cast<std::size_t>(*turn - 1)].questions;
      if (std::none_of(asked.begin(), asked.end(),
                       [&](const Question& q) { return q.kind == *kind; })) {
        failed(number,
               "turn " + std::to_string(*turn) + " asks no " +
                   std::string(kindName(*kind)) + " question",
               problem);
        return std::nullopt;
      }
      if (!given.emplace(std::pair{*turn, *kind}, std::string(rest)).second) {
        failed(number, "a second answer to one question", problem);
        return std::nullopt;
      }
    } else if (key == "score") {
      const auto right = count(word(rest));
      const bool of = word(rest) == "of";
      const auto answered = count(word(rest));
      if (!right || !of || !answered || !rest.empty()) {
        failed(number, "expected \"score RIGHT of ANSWERED\"", problem);
        return std::nullopt;
      }
      grade.claimedRight = *right;
      grade.claimedAnswered = *answered;
      scored = true;
    } else {
      failed(number, "expected an answer or the score", problem);
      return std::nullopt;
    }
  }
  if (!scored) {
    failed(lines.size() + 1, "the file ends before its score: it is cut short",
           problem);
    return std::nullopt;
  }
  const int nodes = grade.assignment.nodes;
  for (std::size_t t = 0; t < turns.size(); ++t) {
    const int turn = static_cast<int>(t) + 1;
    for (const Question& question : turns[t].questions) {
      const auto it = given.find({turn, question.kind});
      if (it != given.end()) ++grade.answered;
      if (it != given.end() && canonicalAnswer(question.kind, it->second,
                                               nodes) == question.answer) {
        ++grade.right;
      } else {
        grade.missed.push_back("turn " + std::to_string(turn) + " " +
                               std::string(kindName(question.kind)));
      }
    }
  }
  return grade;
}

std::string gradeTable(const std::vector<GradedFile>& files) {
  std::vector<std::array<std::string, 5>> rows{
      {"FILE", "NAME", "SCORE", "CLAIMED", "MISSED"}};
  for (const GradedFile& file : files) {
    if (!file.grade) {
      rows.push_back(
          {clean(file.path), "", "", "", "unreadable: " + file.problem});
      continue;
    }
    const Grade& g = *file.grade;
    std::string missed;
    for (const std::string& m : g.missed) {
      if (!missed.empty()) missed += ", ";
      missed += m;
    }
    rows.push_back({clean(file.path), g.name.empty() ? "-" : g.name,
                    std::to_string(g.right) + " of " + std::to_string(g.total),
                    std::to_string(g.claimedRight) + " of " +
                        std::to_string(g.claimedAnswered) +
                        (g.claimMatches() ? "" : " (does not match)"),
                    missed.empty() ? "-" : missed});
  }
  std::array<std::size_t, 4> widths{};
  for (const auto& row : rows)
    for (std::size_t c = 0; c < widths.size(); ++c)
      widths[c] = std::max(widths[c], row[c].size());
  std::string table;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < widths.size(); ++c)
      table += row[c] + std::string(widths[c] - row[c].size() + 2, ' ');
    table += row[4] + "\n";
  }
  return table;
}

std::string gradeCsv(const std::vector<GradedFile>& files) {
  std::string csv =
      "file,name,right,total,claimed right,claimed answered,"
      "claim matches,missed,problem\n";
  for (const GradedFile& file : files) {
    std::vector<std::string> cells{file.path};
    if (file.grade) {
      const Grade& g = *file.grade;
      std::string missed;
      for (const std::string& m : g.missed) {
        if (!missed.empty()) missed += "; ";
        missed += m;
      }
      cells.insert(
          cells.end(),
          {g.name, std::to_string(g.right), std::to_string(g.total),
           std::to_string(g.claimedRight), std::to_string(g.claimedAnswered),
           g.claimMatches() ? "yes" : "no", missed, ""});
    } else {
      cells.insert(cells.end(), {"", "", "", "", "", "", "", file.problem});
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) csv += ',';
      csv += csvCell(cells[c]);
    }
    csv += "\n";
  }
  return csv;
}

std::string answerKey(const Assignment& assignment) {
  std::string key;
  const std::vector<AssignedTurn> turns = assignedTurns(assignment);
  for (std::size_t t = 0; t < turns.size(); ++t) {
    key += "turn " + std::to_string(t + 1) + ": unify " +
           std::to_string(turns[t].a) + " with " + std::to_string(turns[t].b) +
           "\n";
    for (const Question& q : turns[t].questions)
      key += "  " + std::string(kindName(q.kind)) + ": " +
             answerInWords(q.kind, q.answer) + "\n";
  }
  return key;
}
