// SPDX-License-Identifier: MIT
// The page's first session starts once everything has loaded; this part
// comes last.
window.addEventListener("load", function () { startSession(); line.focus(); });
