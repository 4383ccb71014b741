// SPDX-License-Identifier: MIT
// Questions: the form a learner answers a turn's questions in, before its
// steps are shown. It holds the questions alone: their answers stay with
// whoever checks them.
#pragma once

#include <string>
#include <vector>

#include "Quiz.h"

// The questions of the section with id sectionId, of a session of nodes
// nodes, as <form class="questions" data-section="id">: each question a
// <fieldset class="question" data-kind="root|repointed|union|links|parents">
// named by its legend, with its controls and a <p class="feedback">, then a
// Check button. The union's outcome is two node fields and a radio group of
// reasons (value larger, tie or same); the parent array is a field a node.
std::string questionsForm(const std::string& sectionId,
                          const std::vector<Question>& questions, int nodes);
