// SPDX-License-Identifier: MIT
// LessonAssets: the lesson's prose and code listing, from cost-chart.html
// and ListedUnionFind.h, embedded at build time.
#pragma once

// What the cost chart means, with {finds}, {turns}, {total}, {average} and
// {naive} to fill in; from cost-chart.html.
extern const char* const kCostChartProse;
// The algorithm shown beside the stage: ListedUnionFind.h, as it is.
extern const char* const kListing;
