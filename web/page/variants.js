// SPDX-License-Identifier: MIT
// The other rules, beside the stage: the session's pairs so far replayed
// under every union and find rule, drawn by the C++ after the turns the
// stage's stop has seen.
(function () {
  var shownTurns = -1, home = $("variants-home");
  document.addEventListener("sessionstart", function () {
    home.textContent = "";
    shownTurns = -1;
  });
  function show(turns) {
    var session = Dialogue.session(), module = session && session.module;
    if (!module || !module._drawnVariants) return;
    if (turns === shownTurns && home.firstChild) return;
    shownTurns = turns;
    home.innerHTML = module.UTF8ToString(module._drawnVariants(turns));
    if (window.lessonStage) window.lessonStage.drawVariants(home);
  }
  document.addEventListener("stagemove", function (event) {
    // Lines typed ahead move the stage a few times a second; the comparison
    // waits for the last.
    if (Dialogue.typingAhead()) return;
    var d = event.detail;
    // A turn's steps have played its pair once the union is drawn; its
    // listed forest, only the turns before it.
    show(d.final ? 1 << 30 : d.step >= 3 ? d.turn : d.turn - 1);
  });
})();
