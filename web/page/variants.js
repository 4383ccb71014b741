// SPDX-License-Identifier: MIT
// The other rules, beside the stage: the session's pairs so far replayed
// under every union and find rule, drawn by the C++ after the turns the
// stage's stop has seen.
var variantsShown = -1;
function forgetVariants() {
  $("variants-home").textContent = "";
  variantsShown = -1;
}
function showVariants(turns) {
  if (!current || !current.module || !current.module._drawnVariants) return;
  if (turns === variantsShown && $("variants-home").firstChild) return;
  variantsShown = turns;
  $("variants-home").innerHTML = current.module.UTF8ToString(current.module._drawnVariants(turns));
  if (window.lessonStage) window.lessonStage.drawVariants($("variants-home"));
}
document.addEventListener("stagemove", function (event) {
  // Lines typed ahead move the stage a few times a second; the comparison
  // waits for the last.
  if (typingAhead()) return;
  var d = event.detail;
  // A turn's steps have played its pair once the union is drawn; its
  // listed forest, only the turns before it.
  showVariants(d.final ? 1 << 30 : d.step >= 3 ? d.turn : d.turn - 1);
});
