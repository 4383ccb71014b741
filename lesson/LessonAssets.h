// SPDX-License-Identifier: MIT
// LessonAssets: the lesson page's style sheet, script and prose, from
// lesson.css, lesson.js and cost-chart.html, embedded at build time.
#pragma once

extern const char* const kLessonStyle;
extern const char* const kLessonScript;
// What the cost chart means, with {finds}, {turns}, {total}, {average} and
// {naive} to fill in; from cost-chart.html.
extern const char* const kCostChartProse;
// The algorithm shown beside the stage: ListedUnionFind.h, as it is.
extern const char* const kListing;
