// SPDX-License-Identifier: MIT
// LessonAssets: the lesson page's style sheet and script, from lesson.css
// and lesson.js, embedded at build time.
#pragma once

extern const char* const kLessonStyle;
extern const char* const kLessonScript;
