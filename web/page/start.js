// SPDX-License-Identifier: MIT
// The page's first session starts once everything has loaded; this part
// comes last. The page opens at its top, the field ready for the first
// line.
window.addEventListener("load", function () {
  Dialogue.start();
  $("line").focus({ preventScroll: true });
});
