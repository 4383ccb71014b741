// SPDX-License-Identifier: MIT
// Grading what learners saved: against answer keys worked out apart from
// the program, each way a file can be wrong, the table and the CSV, and a
// class graded through unionfind-draw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AnswerKeys.h"
#include "AnswersFile.h"
#include "ChildProcess.h"
#include "DrawSupport.h"
#include "Grading.h"
#include "ScratchFolder.h"
#include "TextWidth.h"

namespace {

std::string replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The lines of text, without their ends.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// An answer of kind other than answer, for a session of nodes nodes.
std::string wrongAnswer(const std::string& kind, const std::string& answer,
                        int nodes) {
  if (kind == "root") return std::to_string((std::stoi(answer) + 1) % nodes);
  if (kind == "links") return std::to_string(std::stoi(answer) + 1);
  if (kind == "repointed") return answer == "none" ? "0" : "none";
  if (kind == "union") return answer == "same" ? "0 under 1 tie" : "same";
  const std::size_t firstEnd = answer.find(' ');  // the parent of node 0
  return std::string(answer.substr(0, firstEnd) == "0" ? "1" : "0") +
         answer.substr(firstEnd);
}

const AnswerKey& keyOf(std::uint32_t seed) {
  return *std::find_if(
      kAnswerKeys.begin(), kAnswerKeys.end(),
      [seed](const AnswerKey& key) { return key.assignment.seed == seed; });
}

// Every key's answers are graded right, each alone; any one of them
// changed is missed, and only that one.
TEST(GradingTest, GradesEachAnswerAgainstKeysWorkedOutApart) {
  for (const AnswerKey& key : kAnswerKeys) {
    const Assignment& a = key.assignment;
    const std::string what = assignmentWords(a);
    EXPECT_EQ(assignedPairs(a), key.pairs) << what;
    const std::string right = answersFileOf(key, "Ada");
    std::string problem;
    const auto grade = gradeAnswers(right, problem);
    ASSERT_TRUE(grade) << what << ": " << problem;
    EXPECT_EQ(grade->name, "Ada");
    EXPECT_EQ(grade->total, questionsOf(key)) << what;
    EXPECT_EQ(grade->right, grade->total) << what;
    EXPECT_EQ(grade->answered, grade->total) << what;
    EXPECT_TRUE(grade->missed.empty()) << what << ": " << grade->missed[0];
    for (const std::string& line : linesOf(key.answers)) {
      const std::size_t kindEnd = line.find(' ', line.find(' ') + 1);
      const std::string turnAndKind = line.substr(0, kindEnd);
      const std::string kind = turnAndKind.substr(turnAndKind.find(' ') + 1);
      const std::string wrong =
          "answer " + turnAndKind + " " +
          wrongAnswer(kind, line.substr(kindEnd + 1), a.nodes);
      const auto marked = gradeAnswers(
          replaced(right, "answer " + line + "\n", wrong + "\n"), problem);
      ASSERT_TRUE(marked) << what << ", " << wrong << ": " << problem;
      EXPECT_EQ(marked->right, grade->total - 1) << what << ", " << wrong;
      EXPECT_EQ(marked->missed, std::vector<std::string>{"turn " + turnAndKind})
          << what << ", " << wrong;
    }
  }
}

// The answer key names each union's outcome in words, by the pair's turn.
TEST(GradingTest, TheAnswerKeyGivesEachUnionInWords) {
  const std::string key = answerKey({7, 4, 3});
  EXPECT_EQ(key.substr(0, key.find("  links")),
            "turn 1: unify 3 with 0\n"
            "  root: 3\n"
            "  repointed: none\n"
            "  union: 0 goes under 3 (a tie, won by the first node's root)\n")
      << key;
  EXPECT_NE(key.find("turn 2: unify 1 with 2\n"), std::string::npos) << key;
  EXPECT_NE(key.find("  parents: 3 1 1 3\n"), std::string::npos) << key;
  EXPECT_NE(answerKey({483, 8, 7})
                .find("turn 6: unify 7 with 5\n  root: 3\n  repointed: 5 7\n"),
            std::string::npos)
      << answerKey({483, 8, 7});
}

// Each way a file can be wrong is caught, each case alone, with the line
// that shows it; what is merely written another way is read.
TEST(GradingTest, ReadsTheFileAsThePageSavesIt) {
  const AnswerKey& key = keyOf(1);  // 12 turns asked, one group after 10
  const std::string right = answersFileOf(key, "Ada");
  const std::string score = "score 40 of 40\n";
  struct Case {
    const char* what;
    std::string file;
    const char* problem;  // "" for a file that is read
  };
  const std::vector<Case> cases = {
      {"as saved", right, ""},
      {"CRLF line ends",
       [&] {
         std::string crlf;
         for (const std::string& line : linesOf(right)) crlf += line + "\r\n";
         return crlf;
       }(),
       ""},
      {"no name", replaced(right, "name Ada\n", ""), ""},
      {"a seed with leading zeros",
       replaced(right, "assignment 1 ", "assignment 001 "), ""},
      {"cut short", right.substr(0, 300), "line 14: the file is cut short"},
      {"no end to its last line", right.substr(0, right.size() - 1),
       "line 44: the file is cut short: its last line has no end"},
      {"no score", replaced(right, score, ""),
       "line 44: the file ends before its score"},
      {"another version", replaced(right, "answers 1", "answers 2"),
       "line 1: answers of another version ('unionfind answers 2'); this "
       "program reads \"unionfind answers 1\""},
      {"not an answers file", "hello\n",
       "line 1: not a unionfind answers file"},
      {"a byte-order mark", "\xef\xbb\xbf" + right,
       "line 1: the file starts with a byte-order mark (U+FEFF)"},
      {"carriage returns alone",
       [&] {
         std::string cr = right;
         std::replace(cr.begin(), cr.end(), '\n', '\r');
         return cr;
       }(),
       "line 1: its lines end in a carriage return alone"},
      {"a seed out of range",
       replaced(right, "assignment 1 ", "assignment -5 "),
       "line 2: The assignment's seed must be a whole number from 0 to "
       "4294967295, not '-5'."},
      {"words after the assignment", replaced(right, "1 8 12\n", "1 8 12 x\n"),
       "line 2: expected \"assignment SEED NODES TURNS\""},
      {"a name after an answer",
       replaced(right, "answer 1 links 0\n", "answer 1 links 0\nname Bob\n"),
       "line 8: expected an answer or the score"},
      {"a turn past the assignment's",
       replaced(right, "answer 1 root", "answer 13 root"),
       "line 4: expected \"answer TURN KIND GIVEN\" for a turn from 1 to 12"},
      {"a turn past the session's end",
       replaced(right, score, "answer 11 root 0\n" + score),
       "line 44: turn 11 is never asked: the assignment's nodes are one group "
       "after turn 10"},
      {"a question the turn does not ask",
       replaced(right, "answer 1 links", "answer 1 parents"),
       "line 7: turn 1 asks no parents question"},
      {"an answer given twice",
       replaced(right, score, "answer 1 root 5\n" + score),
       "line 44: a second answer to one question"},
      {"words after the score", replaced(right, score, "score 40 of 40 x\n"),
       "line 44: expected \"score RIGHT of ANSWERED\""},
      {"a blank line after the score", right + "\n",
       "line 45: nothing may follow the score"},
      {"a line after the score", right + "answer 2 root 4\n",
       "line 45: nothing may follow the score"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto grade = gradeAnswers(c.file, problem);
    EXPECT_EQ(grade.has_value(), std::string(c.problem).empty())
        << c.what << ": " << problem;
    EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem)
        << c.what;
    const auto file = readAnswersFile(c.file, problem);
    if (grade && file) {
      EXPECT_EQ(assignmentWords(file->assignment), "1 8 12") << c.what;
      EXPECT_EQ(file->answers.size(), 40u) << c.what;
      EXPECT_EQ(grade->right, 40) << c.what;
    }
  }
}

// A file that reads is graded on its answers, whatever it claims: what it
// claims is checked against what it earns.
TEST(GradingTest, ChecksTheScoreClaimed) {
  const AnswerKey& key = keyOf(2026);
  const std::string right = answersFileOf(key, "Ada");
  const std::string firstRoot = "answer 1 root 3\n";
  struct Case {
    const char* what;
    std::string file;
    int right, answered;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"right", right, 20, 20, true},
      {"a tampered score", replaced(right, "score 20 of 20", "score 20 of 21"),
       20, 20, false},
      {"a changed answer", replaced(right, firstRoot, "answer 1 root 2\n"), 19,
       20, false},
      {"an answer left out, and the score that says so",
       replaced(replaced(right, firstRoot, ""), "score 20 of 20",
                "score 19 of 19"),
       19, 19, true},
      {"the answers of another seed",
       replaced(right, "assignment 2026 ", "assignment 2027 "), -1, 20, false},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto grade = gradeAnswers(c.file, problem);
    ASSERT_TRUE(grade) << c.what << ": " << problem;
    if (c.right >= 0) {
      EXPECT_EQ(grade->right, c.right) << c.what;
    }
    EXPECT_EQ(grade->answered, c.answered) << c.what;
    EXPECT_EQ(grade->claimMatches(), c.matches) << c.what;
  }
}

// The columns a terminal gives text: none for a combining mark, two for an
// East Asian wide character, one for anything else.
TEST(GradingTest, MeasuresTextAsATerminalShowsIt) {
  struct Case {
    const char* text;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"Ada", 3},
      {"Ana María Ñúñez", 15},
      {"Mari\xcc\x81"
       "a",
       5},  // i and a combining acute accent
      {"李小龍", 6},
      {"김민준", 6},
      {"ｱﾀﾞ", 3},               // half-width kana
      {"ＡＢ", 4},              // full-width Latin
      {"\xf0\x9f\x99\x82", 2},  // an emoji
      {"\xff"
       "a",
       2},  // a byte that starts no character
  };
  for (const Case& c : cases)
    EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
  EXPECT_EQ(leadingCharacters("María", 4), "Marí");
  EXPECT_EQ(leadingCharacters("李小龍", 2), "李小");
  EXPECT_EQ(leadingCharacters("ab", 5), "ab");
}

GradedFile graded(const std::string& path, const std::string& name,
                  Assignment assignment = {7, 4, 3}) {
  Grade grade{name, assignment, 12, 12, 12, 12, 12, {}, false, {}};
  return {path, grade, "", false};
}

// The table's columns line up on a terminal: padded by the width each
// name takes there, not by its bytes.
TEST(GradingTest, LinesTheTableUpByDisplayWidth) {
  const std::string table =
      gradeTable({graded("a.txt", "Ana María Ñúñez"), graded("b.txt", "李小龍"),
                  graded("c.txt",
                         "Mari\xcc\x81"
                         "a")});
  EXPECT_EQ(table,
            "FILE   ASSIGNMENT  NAME             SCORE     CLAIMED   MISSED\n"
            "a.txt  7 4 3       Ana María Ñúñez  12 of 12  12 of 12  -\n"
            "b.txt  7 4 3       李小龍           12 of 12  12 of 12  -\n"
            "c.txt  7 4 3       Mari\xcc\x81"
            "a            12 of 12  12 of 12  -\n");
}

// What a file or the command line gives reaches the table and the CSV
// quoted where it could drive a terminal or hide what it says, as messages
// quote it, and a long name is cut in the table.
TEST(GradingTest, ShowsWhatFilesGiveQuotedAndShort) {
  struct Case {
    const char* what;
    std::string path, name;
    const char* shownPath;
    const char* shownName;
  };
  const std::vector<Case> cases = {
      {"a terminal's title set", "a.txt",
       "\x1b]0;owned\x07"
       "Eve",
       "a.txt", "''$'\\033'']0;owned'$'\\007''Eve'"},
      {"a C1 control", "b.txt",
       "Eve\xc2\x9b"
       "2J",
       "b.txt", "'Eve'$'\\302\\233''2J'"},
      {"a right-to-left override", "c.txt",
       "Eve\xe2\x80\xae"
       "txt.exe",
       "c.txt", "'Eve'$'\\342\\200\\256''txt.exe'"},
      {"a file name with an escape", "d\x1b[2J.txt", "Eve",
       "'d'$'\\033''[2J.txt'", "Eve"},
  };
  for (const Case& c : cases) {
    const std::vector<GradedFile> files{graded(c.path, c.name)};
    for (const std::string& shown : {gradeTable(files), gradeCsv(files)}) {
      EXPECT_NE(shown.find(c.shownName), std::string::npos)
          << c.what << ": " << shown;
      EXPECT_NE(shown.find(c.shownPath), std::string::npos)
          << c.what << ": " << shown;
      EXPECT_EQ(shown.find_first_of("\x1b\x07"), std::string::npos) << c.what;
      EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos) << c.what;
      EXPECT_EQ(shown.find("\xe2\x80\xae"), std::string::npos) << c.what;
    }
  }
  // A name of a mebibyte is cut to its first 40 characters in the table.
  const std::string huge(1 << 20, 'x');
  const std::string table =
      gradeTable({graded("a.txt", huge), graded("b.txt", "Ada")});
  for (const std::string& line : linesOf(table))
    EXPECT_LT(line.size(), 120u) << line.substr(0, 120);
  EXPECT_NE(table.find(" " + std::string(40, 'x') + "...  12 of 12"),
            std::string::npos)
      << table.substr(0, 300);
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "龍";
  EXPECT_NE(gradeTable({graded("a.txt", wide)})
                .find(wide.substr(0, 40 * 3) + "...  12"),
            std::string::npos);
}

// A cell a spreadsheet would split, or read as a formula, is kept whole and
// as text: a comma, a semicolon (the separator where a comma is the decimal
// point), a quote, and a leading =, +, - or @.
TEST(GradingTest, KeepsEachCsvCellWholeAndAsText) {
  struct Case {
    const char* name;
    const char* cell;
  };
  const std::vector<Case> cases = {
      {"Ada", ",Ada,"},
      {"Lovelace, Ada", ",\"Lovelace, Ada\","},
      {"Ada;=1+1", ",\"Ada;=1+1\","},
      {"=HYPERLINK(\"http://x\")", ",\"'=HYPERLINK(\"\"http://x\"\")\","},
      {"+1", ",'+1,"},
      {"@SUM(A1)", ",'@SUM(A1),"},
  };
  for (const Case& c : cases) {
    const std::string csv = gradeCsv({graded("a.txt", c.name)});
    EXPECT_NE(csv.find("\na.txt" + std::string(c.cell) +
                       "12,12,12,12,yes,,,7 4 3,yes\n"),
              std::string::npos)
        << c.name << ": " << csv;
  }
}

// Each file is flagged that answers another assignment than the one set,
// or, with none set, than most of the files (the first's, where they tie).
TEST(GradingTest, FlagsFilesOfAnotherAssignment) {
  const Assignment mine{7, 4, 3}, other{7, 4, 2}, third{8, 4, 3};
  struct Case {
    const char* what;
    std::vector<Assignment> answered;
    std::optional<Assignment> set;
    std::vector<bool> flagged;
  };
  const std::vector<Case> cases = {
      {"all alike", {mine, mine}, std::nullopt, {false, false}},
      {"one of three", {mine, other, mine}, std::nullopt, {false, true, false}},
      {"most are another",
       {other, mine, mine},
       std::nullopt,
       {true, false, false}},
      {"a tie goes to the first", {third, mine}, std::nullopt, {false, true}},
      {"the one set", {other, other, mine}, mine, {true, true, false}},
  };
  for (const Case& c : cases) {
    std::vector<GradedFile> files;
    for (const Assignment& a : c.answered)
      files.push_back(graded("f", "Ada", a));
    files.push_back(
        {"unread", std::nullopt, "line 1: not a unionfind answers file"});
    const int marked = markOtherAssignments(files, c.set);
    EXPECT_EQ(marked, std::count(c.flagged.begin(), c.flagged.end(), true))
        << c.what;
    for (std::size_t i = 0; i < c.flagged.size(); ++i)
      EXPECT_EQ(files[i].anotherAssignment, c.flagged[i])
          << c.what << ", file " << i;
    EXPECT_FALSE(files.back().anotherAssignment) << c.what;
    const std::vector<std::string> rows = linesOf(gradeTable(files));
    for (std::size_t i = 0; i < c.flagged.size(); ++i)
      EXPECT_EQ(rows[i + 1].find(" (another assignment)") != std::string::npos,
                c.flagged[i])
          << c.what << ": " << rows[i + 1];
  }
  std::vector<GradedFile> files{graded("a", "Ada"), graded("b", "Bob", other)};
  markOtherAssignments(files, mine);
  const std::string csv = gradeCsv(files);
  EXPECT_NE(csv.find(",7 4 3,yes\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",7 4 2,no\n"), std::string::npos) << csv;
}

ChildResult drawWith(const std::vector<std::string>& arguments) {
  ChildOptions options;
  options.arguments = arguments;
  return runProgram(kDraw, "", options);
}

// A teacher's class through the program: one table, a row a file, the
// others graded where one cannot be; each file that gives the exit status
// 1 gives it alone.
TEST(GradingTest, GradesAClassAtOnce) {
  ScratchFolder scratch;
  const AnswerKey& key = keyOf(2026);
  std::vector<std::string> arguments{"--grade"};
  for (int i = 1; i <= 30; ++i)
    arguments.push_back(
        scratch.write("answers-" + std::to_string(i) + ".txt",
                      answersFileOf(key, "learner " + std::to_string(i))));
  const ChildResult table = drawWith(arguments);
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(table.err, "");
  const std::vector<std::string> rows = linesOf(table.out);
  ASSERT_EQ(rows.size(), 31u) << table.out;
  EXPECT_NE(
      rows[0].find("  ASSIGNMENT  NAME        SCORE     CLAIMED   MISSED"),
      std::string::npos)
      << rows[0];
  EXPECT_NE(rows[30].find("  2026 6 8    learner 30  20 of 20  20 of 20  -"),
            std::string::npos)
      << rows[30];

  const std::string tampered = scratch.write(
      "tampered.txt",
      replaced(answersFileOf(key, "Eve"), "score 20 of 20", "score 20 of 19"));
  const std::string cut =
      scratch.write("cut.txt", answersFileOf(key, "Cy").substr(0, 200));
  const std::string fifo = scratch.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge =
      scratch.write("huge.txt", answersFileOf(key, std::string(2 << 20, 'x')));
  struct Case {
    const char* what;
    std::string path;
    const char* err;  // "" where the file is graded
    const char* row;
  };
  const std::vector<Case> cases = {
      {"a tampered score", tampered, "", "20 of 20  20 of 19 (does not match)"},
      {"a file cut short", cut, "cut.txt': line ", "unreadable: line "},
      {"a FIFO, which cannot hold it up", fifo,
       "fifo': it is not a regular file",
       "unreadable: it is not a regular file"},
      {"a folder", scratch.path(), "': it is not a regular file",
       "unreadable: it is not a regular file"},
      {"a file too large", huge,
       "huge.txt': it is larger than 1024 KiB, which no answers file is",
       "unreadable: it is larger than 1024 KiB"},
  };
  for (const Case& c : cases) {
    for (const bool alone : {true, false}) {
      std::vector<std::string> run =
          alone ? std::vector<std::string>{"--grade"} : arguments;
      run.push_back(c.path);
      const ChildResult got = drawWith(run);
      EXPECT_EQ(got.exitCode, 1) << c.what << (alone ? ", alone" : "");
      EXPECT_EQ(linesOf(got.out).size(), alone ? 2u : 32u) << c.what;
      EXPECT_NE(linesOf(got.out).back().find(c.row), std::string::npos)
          << c.what << ": " << got.out;
      if (std::string(c.err).empty()) {
        EXPECT_EQ(got.err, "") << c.what;
      } else {
        EXPECT_NE(got.err.find(c.err), std::string::npos)
            << c.what << ": " << got.err;
      }
    }
  }

  arguments.insert(arguments.begin() + 1, "--csv");
  const ChildResult csv = drawWith(arguments);
  EXPECT_EQ(csv.exitCode, 0);
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "file,name,right,total,claimed right,claimed answered,claim "
            "matches,missed,problem,"
            "assignment,assignment matches");
  EXPECT_NE(
      csv.out.find("answers-1.txt,learner 1,20,20,20,20,yes,,,2026 6 8,yes\n"),
      std::string::npos)
      << csv.out;
}

// With the assignment set, a file of another is flagged and the exit
// status is 1; without it, the table still shows each file's assignment.
TEST(GradingTest, ChecksTheAssignmentSet) {
  ScratchFolder scratch;
  const std::string mine =
      scratch.write("mine.txt", answersFileOf(keyOf(2028), "Ada"));
  const std::string also = scratch.write(
      "also.txt", replaced(answersFileOf(keyOf(2028), "Bob"), "assignment 2028",
                           "assignment 02028"));
  const std::string other =
      scratch.write("other.txt", answersFileOf(keyOf(7), "Eve"));
  // The numbers set are those of the assignment --assignment hands out, of
  // the latest version: a file of the same numbers of an older version
  // answers another.
  const std::string older =
      scratch.write("older.txt", answersFileOf(keyOf(2026), "Cy"));
  const std::string second =
      scratch.write("second.txt", answersFileOf(keyOf(2027), "Di"));
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    int flagged;
  };
  const std::vector<std::string> set{"--assignment=2028", "--nodes=10",
                                     "--turns=10"};
  const auto with = [](std::vector<std::string> arguments,
                       const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  const std::vector<Case> cases = {
      {"the one set", with(set, {mine, also}), 0, 0},
      {"another", with(set, {mine, other, also}), 1, 1},
      {"another alone", with(set, {other}), 1, 1},
      {"the same numbers, of version 1",
       {"--assignment=2026", "--nodes=6", "--turns=8", older},
       1,
       1},
      {"the same numbers, of version 2",
       {"--assignment=2027", "--nodes=6", "--turns=8", second},
       1,
       1},
  };
  for (const Case& c : cases) {
    const ChildResult got = drawWith(with({"--grade"}, c.arguments));
    EXPECT_EQ(got.exitCode, c.exitCode) << c.what << ": " << got.err;
    const std::string flag = "(another assignment)";
    int flagged = 0;
    for (std::size_t at = got.out.find(flag); at != std::string::npos;
         at = got.out.find(flag, at + 1))
      ++flagged;
    EXPECT_EQ(flagged, c.flagged) << c.what << ": " << got.out;
  }
  const ChildResult unset = drawWith({"--grade", mine, other, also});
  EXPECT_EQ(unset.exitCode, 0) << unset.err;
  EXPECT_NE(unset.out.find("other.txt  7 4 3 (another assignment)  Eve"),
            std::string::npos)
      << unset.out;
  EXPECT_NE(unset.out.find("also.txt   2028 10 10 v3               Bob"),
            std::string::npos)
      << unset.out;
}

// The grades and the sheet go where -o says, replacing a file only once
// complete, and never over a file being graded.
TEST(GradingTest, WritesWhereOutputSays) {
  ScratchFolder scratch;
  const std::string answers = answersFileOf(keyOf(7), "Ada");
  const std::string file = scratch.write("a.txt", answers);
  const std::string grades = scratch.write("grades.csv", "old grades\n");
  const ChildResult csv = drawWith({"--grade", "--csv", "-o", grades, file});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out, "");
  EXPECT_NE(scratch.read("grades.csv")
                .find("a.txt,Ada,12,12,12,12,yes,,,7 4 3,yes\n"),
            std::string::npos)
      << scratch.read("grades.csv");

  const ChildResult sheet =
      drawWith({"--assignment=7", "--nodes=4", "--turns=3",
                "--output=" + scratch.file("key.txt")});
  EXPECT_EQ(sheet.exitCode, 0) << sheet.err;
  EXPECT_EQ(sheet.out, "");
  EXPECT_EQ(scratch.read("key.txt").substr(0, 45),
            "Link: unionfind.html#assign=7&nodes=4&turns=3");

  const ChildResult over = drawWith({"--grade", "-o", file, file});
  EXPECT_EQ(over.exitCode, 1);
  EXPECT_NE(over.err.find("a.txt': it is one of the files to grade"),
            std::string::npos)
      << over.err;
  EXPECT_EQ(scratch.read("a.txt"), answers);

  const ChildResult nowhere =
      drawWith({"--grade", "-o", scratch.file("no/such/grades"), file});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_EQ(nowhere.out, "");
  EXPECT_NE(nowhere.err.find("unionfind-draw: "), std::string::npos);
}

// What makes no sense for grading or an assignment is refused, as is any
// value quoted as messages quote what they are given.
TEST(GradingTest, RefusesWhatGoesWithNeither) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const std::vector<std::string> sheet{"--assignment=7", "--nodes=4",
                                       "--turns=3"};
  const auto with = [](std::vector<std::string> arguments,
                       const std::string& more) {
    arguments.push_back(more);
    return arguments;
  };
  const std::vector<Case> cases = {
      {{"--grade", "--html", "a.txt"},
       "option '--html' does not go with --grade"},
      {{"--grade", "--no-variants", "a.txt"},
       "option '--no-variants' does not go with --grade"},
      {{"--grade", "--max-nodes=5", "a.txt"},
       "option '--max-nodes' does not go with --grade"},
      {{"--grade", "--max-page-size=5", "a.txt"},
       "option '--max-page-size' does not go with --grade"},
      {with(sheet, "--html"), "option '--html' does not go with an assignment"},
      {with(sheet, "--max-nodes=5"),
       "option '--max-nodes' does not go with an assignment"},
      {with(sheet, "--csv"), "--csv goes with --grade"},
      {with(sheet, "a.txt"), "an assignment reads no FILE"},
      {{"--csv"}, "--csv goes with --grade"},
      {{"--grade"}, "--grade needs the FILEs to grade"},
      {{"--grade", "--assignment=7", "--nodes=4", "a.txt"},
       "an assignment needs --assignment, --nodes and --turns together"},
      {{"--grade", "--assignment=7", "--nodes=4", "--turns=99", "a.txt"},
       "turn count must be a whole number from 1 to 40, not '99'."},
      {{"--assignment=\x1b]0;owned\x07", "--nodes=4", "--turns=3"},
       "seed must be a whole number from 0 to 4294967295, not "
       "''$'\\033'']0;owned'$'\\007'."},
      {{"--assignment=7",
        "--nodes=\xe2\x80\xae"
        "4",
        "--turns=3"},
       "not ''$'\\342\\200\\256''4'."},
  };
  for (const Case& c : cases) {
    const ChildResult got = drawWith(c.arguments);
    EXPECT_EQ(got.exitCode, 2) << c.message;
    EXPECT_NE(got.err.find(c.message), std::string::npos) << got.err;
    EXPECT_EQ(got.err.find_first_of("\x1b\x07"), std::string::npos) << got.err;
    EXPECT_EQ(got.out, "");
  }
}

}  // namespace

// Assignment 4 of 3 nodes and 3 turns done by moves, worked out by hand:
// turn 1 unifies 0 with 1, a tie; turn 2 unifies 1 with 0, a walk of one
// link to a group already one; turn 3 unifies 0 with 2, 0's group the
// larger. A file of those moves, with some of them changed.
std::string movesFile(const std::vector<std::string>& changed,
                      const std::string& score) {
  std::vector<std::string> moves{"1 root",   "1 none",   "1 root", "1 none",
                                 "1 pick 1", "2 pick 0", "2 root", "2 none",
                                 "2 root",   "2 none",   "2 same", "3 root",
                                 "3 none",   "3 root",   "3 none", "3 pick 2"};
  for (const std::string& change : changed)  // "INDEX MOVE"
    moves[std::stoul(change)] = change.substr(change.find(' ') + 1);
  std::string text = "unionfind answers 1\nassignment 4 3 3 v2 do\nname Ada\n";
  for (const std::string& move : moves) text += "move " + move + "\n";
  return text + "score " + score + "\n";
}

// An assignment done by moves: its sheet links to the do-it-yourself mode
// and keys each turn's moves, the hand-worked ones; and --grade --do
// flags a file done by predicting, which it is not.
TEST(GradingTest, SetsAnAssignmentDoneByMoves) {
  const ChildResult sheet =
      drawWith({"--assignment=4", "--nodes=3", "--turns=3", "--do"});
  EXPECT_EQ(sheet.exitCode, 0) << sheet.err;
  EXPECT_TRUE(sheet.out.starts_with(
      "Link: unionfind.html#assign=4&nodes=3&turns=3&v=3&do=1\n"))
      << sheet.out;
  std::vector<std::string> keyed;
  for (const std::string& line : linesOf(sheet.out))
    if (line.starts_with("  moves: ")) keyed.push_back(line.substr(9));
  EXPECT_EQ(keyed,
            (std::vector<std::string>{"root, none, root, none, pick 1",
                                      "pick 0, root, none, root, none, same",
                                      "root, none, root, none, pick 2"}));

  // The assignment handed out now is of version 3, whose session of 3 nodes
  // is version 2's: the same moves, in files that name it.
  ScratchFolder scratch;
  const std::string moves = scratch.write(
      "moves.txt", replaced(movesFile({}, "16 of 16"), " v2 do\n", " v3 do\n"));
  const std::string predicted = scratch.write(
      "predicted.txt",
      "unionfind answers 1\nassignment 4 3 3 v3\nname Bob\nscore 0 of 0\n");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    bool flagged;
  };
  const std::vector<std::string> set{"--assignment=4", "--nodes=3",
                                     "--turns=3"};
  const auto with = [](std::vector<std::string> arguments,
                       const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  for (const Case& c : {
           Case{"done by moves", {"--do", moves}, 0, false},
           Case{"one predicted", {"--do", moves, predicted}, 1, true},
           Case{"predicted, set", with(set, {"--do", predicted}), 1, true},
           Case{"either, set, without --do", with(set, {moves, predicted}), 0,
                false},
       }) {
    const ChildResult got = drawWith(with({"--grade"}, c.arguments));
    EXPECT_EQ(got.exitCode, c.exitCode) << c.what << ": " << got.err;
    EXPECT_EQ(got.out.find("(another assignment)") != std::string::npos,
              c.flagged)
        << c.what << ": " << got.out;
  }
}

// Each move is judged again from the seed: a wrong one is missed, and
// counted under the misconceptions that explain it, as the page names them:
// where two explain it, the one the learner's earlier moves agree with
// (a tie won by the first rules out quick-union's link).
TEST(GradingTest, GradesMovesJudgedAgainFromTheSeed) {
  struct Case {
    const char* what;
    std::vector<std::string> changed;
    std::string score;
    int right;
    std::vector<std::string> missed;
    std::map<std::string, int> misconceptions;
  };
  const std::vector<Case> cases = {
      {"every move right", {}, "16 of 16", 16, {}, {}},
      {"the larger group hung under the smaller",
       {"15 3 pick 0"},
       "15 of 16",
       15,
       {"turn 3 link"},
       {{"swapped-sizes", 1}}},
      {"a node with a parent called the root",
       {"5 2 root"},
       "15 of 16",
       15,
       {"turn 2 walk"},
       {{"not-the-root", 1}}},
      {"a tie won by the second",
       {"4 1 pick 0", "15 3 pick 0"},
       "14 of 16",
       14,
       {"turn 1 link", "turn 3 link"},
       {{"tie-to-second", 1}, {"naive-link", 2}}},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto grade = gradeAnswers(movesFile(c.changed, c.score), problem);
    ASSERT_TRUE(grade) << c.what << ": " << problem;
    EXPECT_TRUE(grade->byMoves) << c.what;
    EXPECT_EQ(grade->right, c.right) << c.what;
    EXPECT_EQ(grade->answered, 16) << c.what;
    EXPECT_EQ(grade->total, 16) << c.what;
    EXPECT_EQ(grade->missed, c.missed) << c.what;
    EXPECT_EQ(grade->misconceptions, c.misconceptions) << c.what;
    EXPECT_TRUE(grade->claimMatches()) << c.what;
  }
}

// A moves file claiming more than it earns is flagged; one cut short of
// its moves has the rest missed; a move a turn cannot take, or an answer
// among moves, is refused with its line.
TEST(GradingTest, ChecksAMovesFile) {
  std::string problem;
  const auto claimed =
      gradeAnswers(movesFile({"15 3 pick 0"}, "16 of 16"), problem);
  ASSERT_TRUE(claimed) << problem;
  EXPECT_FALSE(claimed->claimMatches());
  std::vector<GradedFile> files{{"a.txt", claimed, "", false}};
  const std::vector<std::string> rows = linesOf(gradeTable(files));
  EXPECT_NE(rows[0].find("MISCONCEPTIONS   MISSED"), std::string::npos)
      << rows[0];
  EXPECT_NE(rows[1].find("4 3 3 v2 do  Ada   15 of 16  16 of 16 (does not "
                         "match)  swapped-sizes 1  turn 3 link"),
            std::string::npos)
      << rows[1];
  const std::vector<std::string> csv = linesOf(gradeCsv(files));
  EXPECT_TRUE(
      csv[0].ends_with(",assignment matches,swapped-sizes,"
                       "tie-to-second,node-not-root,naive-link,"
                       "no-compression,start-only,halving,splitting,"
                       "not-the-root,not-the-parent"))
      << csv[0];
  EXPECT_TRUE(csv[1].ends_with(",4 3 3 v2 do,yes,1,0,0,0,0,0,0,0,0,0"))
      << csv[1];

  std::string text = movesFile({}, "11 of 11");
  const std::string turn3 = "move 3 root\n";
  text.erase(text.find(turn3), text.find("score") - text.find(turn3));
  const auto shortOf = gradeAnswers(text, problem);
  ASSERT_TRUE(shortOf) << problem;
  EXPECT_EQ(shortOf->right, 11);
  EXPECT_EQ(shortOf->answered, 11);
  EXPECT_EQ(shortOf->total, 16);
  EXPECT_TRUE(shortOf->claimMatches());

  struct Refused {
    std::string text;
    const char* problem;
  };
  const std::vector<Refused> refused = {
      {replaced(movesFile({}, "16 of 16"), "move 3 pick 2\n",
                "move 3 pick 2\nmove 3 root\n"),
       "line 20: a move after turn 3's moves are done"},
      {replaced(movesFile({}, "16 of 16"), "move 3 pick 2", "move 3 pick 3"),
       "line 19: expected \"move TURN GIVEN\" for a turn from 1 to 3, GIVEN "
       "pick NODE, root, confirm, none or same"},
      {replaced(movesFile({}, "16 of 16"), "move 1 root", "answer 1 root 0"),
       "line 4: an answer, where the assignment line ends in \" do\", as a "
       "file done by moves has: expected a move or the score"},
      {replaced(movesFile({}, "16 of 16"), " v2 do\n", " v2\n"),
       "line 4: a move, where the assignment line does not end in \" do\", "
       "as a file done by moves has: expected an answer or the score"},
      {replaced(movesFile({}, "16 of 16"), "move 1 none", "name Bob"),
       "line 5: expected a move or the score"},
  };
  for (const Refused& r : refused) {
    EXPECT_FALSE(gradeAnswers(r.text, problem)) << r.problem;
    EXPECT_EQ(problem, r.problem);
  }
}

// A file saved before its moves were done misses many, named one by one:
// its list is the last column, as a file of answers has it, so that it
// pushes no other row's misconceptions out of sight.
TEST(GradingTest, KeepsALongListOfMovesMissedLast) {
  std::string problem;
  const auto early = gradeAnswers(
      "unionfind answers 1\nassignment 4 3 3 v2 do\nname Cy\nmove 1 root\n"
      "score 1 of 1\n",
      problem);
  ASSERT_TRUE(early) << problem;
  ASSERT_EQ(early->missed.size(), 15u);
  const auto done =
      gradeAnswers(movesFile({"15 3 pick 0"}, "15 of 16"), problem);
  ASSERT_TRUE(done) << problem;
  const std::vector<std::string> rows = linesOf(gradeTable(
      {{"early.txt", early, "", false}, {"done.txt", done, "", false}}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].ends_with(early->missed.back())) << rows[1];
  EXPECT_TRUE(rows[2].ends_with("swapped-sizes 1  turn 3 link")) << rows[2];
  EXPECT_LT(rows[2].size(), 100u) << rows[2];
}
