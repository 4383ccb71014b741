// SPDX-License-Identifier: MIT
// LessonFurnishings: the style sheet and script of a lesson page that
// stands alone, from lesson.css and the stage's script, embedded at build
// time.
#pragma once

#include "HtmlPage.h"

extern const char* const kLessonStyle;
extern const char* const kLessonScript;

inline PageFurnishings lessonFurnishings() {
  return {kLessonStyle, kLessonScript};
}
