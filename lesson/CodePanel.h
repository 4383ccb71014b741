// SPDX-License-Identifier: MIT
// CodePanel: the code beside the stage, made from the listing in
// ListedUnionFind.h, which is embedded at build time.
#pragma once

#include <string>

// The panel: <section id="code"> with <p id="code-locals">, the step's
// values, then the listing in <pre id="code-listing">, a <span
// class="line" data-line="n" data-role="r"> each line from getGroup on
// (data-decides on the line that decides its step).
std::string codePanel();
