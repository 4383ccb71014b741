// SPDX-License-Identifier: MIT
// Questions: what a learner is asked about a turn before its steps are
// shown, made from the turn's own steps:
//   root       "Which root does find x reach?", of the turn's first find
//   winner     "Which node will be the root of the merged group?", answered
//              "same" when the pair is already in one group
//   repointed  "Which nodes will compression re-point?", asked when the
//              turn re-points any; several answers, or none, and a submit
#pragma once

#include <string>

#include "HtmlPage.h"

// The questions of section, a turn whose pair is read, as <form
// class="question" data-kind="root|winner|repointed"> elements inside a
// <div class="questions" data-section="id">. Each form carries its answer
// in data-answer (node numbers separated by spaces, or "same") and the
// caption of the step that decides it in data-reason; each choice is a
// <button type="button" data-value="…">.
std::string turnQuestions(const PageSection& section);
