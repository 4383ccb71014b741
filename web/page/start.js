// SPDX-License-Identifier: MIT
// The page's first session starts once everything has loaded; this part
// comes last. The page opens at its top, the field ready for the first
// line.
window.addEventListener("load", function () {
  Dialogue.start();
  $("line").focus({ preventScroll: true });
});
// The first screen's ways in, until a session is drawn: the tour, an
// example from the list, or a node count typed into the field.
$("way-tour").addEventListener("click", function () { $("tour-open").click(); });
$("way-example").addEventListener("click", function () { $("examples").focus(); });
$("way-type").addEventListener("click", function () { $("line").focus(); });
