// SPDX-License-Identifier: MIT
// Package: unionfind-draw's side of SCORM packages: the web edition's page
// read from where it is installed (or named), and the package written to
// its file as every output is, replacing the file only once complete.
#pragma once

#include <string>

#include "ScormPackage.h"

// Writes the package of options to outputPath, from the page at pagePath,
// or, where that is empty, the web edition installed beside this program.
// Returns the exit status, after reporting a failure.
int writePackage(const ScormPackageOptions& options,
                 const std::string& outputPath, std::string pagePath);
