// SPDX-License-Identifier: MIT
// The fixed texts of a session, in one place: what the structure and the
// dialogue print, and so what unionfind-draw recognises in a transcript.
#pragma once

#include <string_view>

namespace transcript {

// The dialogue's own lines and prompts.
inline constexpr std::string_view kBanner = "Union Find";
inline constexpr std::string_view kCountPrompt =
    "How many nodes would you like? ";
// The node prompt is kNodePrompt, N - 1, kNodePromptEnd.
inline constexpr std::string_view kNodePrompt =
    "What nodes two would you like to unify (between 0 & ";
inline constexpr std::string_view kNodePromptEnd = ") ? ";
// The node prompt up to its range, whose lower bound is always 0: what
// marks a prompt of any range, so that a wrong range is seen.
inline constexpr std::string_view kRangeOpening = "(between ";
inline constexpr std::string_view kNodePromptOpening = kNodePrompt.substr(
    0, kNodePrompt.find(kRangeOpening) + kRangeOpening.size());
inline constexpr std::string_view kRangeSeparator = " & ";
// The echo of a pair is kUnifying, a, kWith, b, kEllipsis.
inline constexpr std::string_view kUnifying = "Unifying ";
inline constexpr std::string_view kWith = " with ";
inline constexpr std::string_view kEllipsis = "...";
inline constexpr std::string_view kClosing =
    "Done - all groups have nodes are part of the same group";

// The structure's lines. The construction line is kCreating, n, kNodes.
inline constexpr std::string_view kCreating =
    "UnionFind constructor: Creating ";
inline constexpr std::string_view kNodes = " nodes ";
inline constexpr std::string_view kGroupsHeading = "printGroups(id:size): ";
inline constexpr std::string_view kParentsHeading =
    "printParents(node#:parent#): ";

// The trace lines: kLookingFor, a; kAbort, a, kAnd, b, kSameParent, r, then
// kUnifyCall, a, kComma, b, kEquals, r; or kUnionCall, a, kComma, b, kEquals,
// r.
inline constexpr std::string_view kLookingFor =
    "Looking for group id (root) of node ";
inline constexpr std::string_view kAbort = "Abort: ";
inline constexpr std::string_view kAnd = " and ";
inline constexpr std::string_view kSameParent =
    " already have the same parent which is ";
inline constexpr std::string_view kUnifyCall = "unify(";
inline constexpr std::string_view kUnionCall = "unionUF(";
inline constexpr std::string_view kComma = ", ";
inline constexpr std::string_view kEquals = ") = ";

}  // namespace transcript
