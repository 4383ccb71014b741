// SPDX-License-Identifier: MIT
// AnswerKeys: assignments with their pairs and the right answer to every
// question, worked out apart from the program: the first two by hand, the
// others with ReferenceForest, the tests' own model of the structure (a
// turn unifies its pair, then checks it with isConnected, whose finds
// compress too; the links asked are the union's finds'). Written out, they
// hold the generator, the questions and the grader to what learners' saved
// files were answered against. For the tests and the fuzz target of
// grading.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Assignment.h"

struct AnswerKey {
  Assignment assignment;
  // The session's pairs: fewer than its turns where the nodes are one
  // group sooner.
  std::vector<std::pair<int, int>> pairs;
  // Each question's right answer as the page saves it after "answer ":
  // "TURN KIND ANSWER", a line each.
  const char* answers;
};

inline const std::vector<AnswerKey> kAnswerKeys = {
    // Two ties, then a pair already in one group.
    {{7, 4, 3},
     {{3, 0}, {1, 2}, {3, 3}},
     "1 root 3\n"
     "1 repointed none\n"
     "1 union 0 under 3 tie\n"
     "1 links 0\n"
     "2 root 1\n"
     "2 repointed none\n"
     "2 union 2 under 1 tie\n"
     "2 parents 3 1 1 3\n"
     "3 root 3\n"
     "3 repointed none\n"
     "3 union same\n"
     "3 links 0\n"},
    // Turn 6's union compresses 5 (5 → 1 → 6) and its check 7 (7 → 3 → 6).
    {{483, 8, 7},
     {{4, 0}, {3, 7}, {1, 5}, {6, 2}, {6, 1}, {7, 5}, {4, 2}},
     "1 root 4\n"
     "1 repointed none\n"
     "1 union 0 under 4 tie\n"
     "1 links 0\n"
     "2 root 3\n"
     "2 repointed none\n"
     "2 union 7 under 3 tie\n"
     "2 parents 4 1 2 3 4 5 6 3\n"
     "3 root 1\n"
     "3 repointed none\n"
     "3 union 5 under 1 tie\n"
     "3 links 0\n"
     "4 root 6\n"
     "4 repointed none\n"
     "4 union 2 under 6 tie\n"
     "4 parents 4 1 6 3 4 1 6 3\n"
     "5 root 6\n"
     "5 repointed none\n"
     "5 union 1 under 6 tie\n"
     "5 links 0\n"
     "6 root 3\n"
     "6 repointed 5 7\n"
     "6 union 3 under 6 larger\n"
     "6 parents 4 6 6 6 4 6 6 6\n"
     "7 root 4\n"
     "7 repointed none\n"
     "7 union 4 under 6 larger\n"
     "7 links 1\n"},
    // One group after 10 of the 12 turns; turn 5's check compresses 0.
    {{1, 8, 12},
     {{5, 3},
      {4, 0},
      {7, 1},
      {3, 5},
      {7, 0},
      {0, 1},
      {4, 7},
      {5, 4},
      {6, 1},
      {2, 4}},
     "1 root 5\n"
     "1 repointed none\n"
     "1 union 3 under 5 tie\n"
     "1 links 0\n"
     "2 root 4\n"
     "2 repointed none\n"
     "2 union 0 under 4 tie\n"
     "2 parents 4 1 2 5 4 5 6 7\n"
     "3 root 7\n"
     "3 repointed none\n"
     "3 union 1 under 7 tie\n"
     "3 links 0\n"
     "4 root 5\n"
     "4 repointed none\n"
     "4 union same\n"
     "4 parents 4 7 2 5 4 5 6 7\n"
     "5 root 7\n"
     "5 repointed 0\n"
     "5 union 4 under 7 tie\n"
     "5 links 1\n"
     "6 root 7\n"
     "6 repointed none\n"
     "6 union same\n"
     "6 parents 7 7 2 5 7 5 6 7\n"
     "7 root 7\n"
     "7 repointed none\n"
     "7 union same\n"
     "7 links 1\n"
     "8 root 5\n"
     "8 repointed none\n"
     "8 union 5 under 7 larger\n"
     "8 parents 7 7 2 5 7 7 6 7\n"
     "9 root 6\n"
     "9 repointed none\n"
     "9 union 6 under 7 larger\n"
     "9 links 1\n"
     "10 root 2\n"
     "10 repointed none\n"
     "10 union 2 under 7 larger\n"
     "10 parents 7 7 7 5 7 7 7 7\n"},
    // One group after 5 of the 8 turns, each after the first won by the
    // larger group.
    {{2026, 6, 8},
     {{3, 0}, {2, 0}, {3, 5}, {3, 4}, {0, 1}},
     "1 root 3\n"
     "1 repointed none\n"
     "1 union 0 under 3 tie\n"
     "1 links 0\n"
     "2 root 2\n"
     "2 repointed none\n"
     "2 union 2 under 3 larger\n"
     "2 parents 3 1 3 3 4 5\n"
     "3 root 3\n"
     "3 repointed none\n"
     "3 union 5 under 3 larger\n"
     "3 links 0\n"
     "4 root 3\n"
     "4 repointed none\n"
     "4 union 4 under 3 larger\n"
     "4 parents 3 1 3 3 3 3\n"
     "5 root 3\n"
     "5 repointed none\n"
     "5 union 1 under 3 larger\n"
     "5 links 1\n"},
    // Version 2, worked out with the browser tests' model of the class
    // (tests/browser/sessions.py): a tie, a union each way, a pair already
    // in one group, and the check's find of 2 compressing 2 -> 0 -> 4.
    {{2027, 6, 8, 2},
     {{4, 5}, {1, 5}, {4, 3}, {1, 3}, {0, 2}, {2, 1}},
     "1 root 4\n"
     "1 repointed none\n"
     "1 union 5 under 4 tie\n"
     "1 links 0\n"
     "2 root 1\n"
     "2 repointed none\n"
     "2 union 1 under 4 larger\n"
     "2 parents 0 4 2 3 4 4\n"
     "3 root 4\n"
     "3 repointed none\n"
     "3 union 3 under 4 larger\n"
     "3 links 0\n"
     "4 root 4\n"
     "4 repointed none\n"
     "4 union same\n"
     "4 parents 0 4 2 4 4 4\n"
     "5 root 0\n"
     "5 repointed none\n"
     "5 union 2 under 0 tie\n"
     "5 links 0\n"
     "6 root 0\n"
     "6 repointed 2\n"
     "6 union 0 under 4 larger\n"
     "6 parents 4 4 4 4 4 4\n"},
    // Version 3, worked out with the browser tests' model of the class:
    // seven ties make 7's tree of 8 nodes, whose path 2 -> 5 -> 3 -> 7 the
    // union of the pair (2, 8), already one group, walks and compresses
    // (2 and 5 to 7), while 0 and 4 are apart; then a union each way.
    {{2028, 10, 10, 3},
     {{7, 8}, {6, 1}, {7, 6}, {3, 9}, {5, 2}, {3, 5}, {7, 3}, {2, 8}, {1, 0}, {4, 7}},
     "1 root 7\n"
     "1 repointed none\n"
     "1 union 8 under 7 tie\n"
     "1 links 0\n"
     "2 root 6\n"
     "2 repointed none\n"
     "2 union 1 under 6 tie\n"
     "2 parents 0 6 2 3 4 5 6 7 7 9\n"
     "3 root 7\n"
     "3 repointed none\n"
     "3 union 6 under 7 tie\n"
     "3 links 0\n"
     "4 root 3\n"
     "4 repointed none\n"
     "4 union 9 under 3 tie\n"
     "4 parents 0 6 2 3 4 5 7 7 7 3\n"
     "5 root 5\n"
     "5 repointed none\n"
     "5 union 2 under 5 tie\n"
     "5 links 0\n"
     "6 root 3\n"
     "6 repointed none\n"
     "6 union 5 under 3 tie\n"
     "6 parents 0 6 5 3 4 3 7 7 7 3\n"
     "7 root 7\n"
     "7 repointed none\n"
     "7 union 3 under 7 tie\n"
     "7 links 0\n"
     "8 root 7\n"
     "8 repointed 2 5\n"
     "8 union same\n"
     "8 parents 0 6 7 7 4 7 7 7 7 3\n"
     "9 root 7\n"
     "9 repointed 1\n"
     "9 union 0 under 7 larger\n"
     "9 links 2\n"
     "10 root 4\n"
     "10 repointed none\n"
     "10 union 4 under 7 larger\n"
     "10 parents 7 7 7 7 7 7 7 7 7 3\n"},
};

// The number of questions of key.
inline int questionsOf(const AnswerKey& key) {
  int lines = 0;
  for (const char* c = key.answers; *c != '\0'; ++c) lines += *c == '\n';
  return lines;
}

// The answers file that the page saves for name, who gave every answer of
// key and was shown the score they earn.
inline std::string answersFileOf(const AnswerKey& key,
                                 const std::string& name) {
  const Assignment& a = key.assignment;
  std::string file =
      "unionfind answers 1\n" + assignmentLine(a) + "\nname " + name + "\n";
  for (const char* line = key.answers; *line != '\0';) {
    const char* end = line;
    while (*end != '\n') ++end;
    file += "answer " + std::string(line, end + 1);
    line = end + 1;
  }
  const std::string total = std::to_string(questionsOf(key));
  return file + "score " + total + " of " + total + "\n";
}
