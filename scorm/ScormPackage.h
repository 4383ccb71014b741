// SPDX-License-Identifier: MIT
// ScormPackage: an assignment as a SCORM package a course site imports.
// The site serves the web edition's page from the package, and the page
// reports the learner's score and progress to the site's gradebook
// through the SCORM run-time, with no server of ours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Assignment.h"

enum class ScormVersion { k1p2, k2004 };  // 1.2, and 2004 4th edition

inline constexpr int kDefaultPassPercent = 80;

struct ScormPackageOptions {
  Assignment assignment;
  ScormVersion version = ScormVersion::k1p2;
  int passPercent = kDefaultPassPercent;  // the mastery score, 0 to 100
  // Done by moves, in the page's do-it-yourself mode, instead of by
  // predicting.
  bool byMoves = false;
};

// The name the version is given by on the command line ("1.2", "2004");
// nullopt for any other.
std::optional<ScormVersion> scormVersionNamed(std::string_view name);

// The package's imsmanifest.xml.
std::string scormManifest(const ScormPackageOptions& options);

// The zip of the manifest and page, the web edition's page with the
// assignment put in it; nullopt, with why in problem, where page is not the
// web edition's.
std::optional<std::string> scormPackage(const ScormPackageOptions& options,
                                        std::string_view page,
                                        std::string& problem);

// The name of the page in the package.
inline constexpr std::string_view kScormPageName = "unionfind.html";
