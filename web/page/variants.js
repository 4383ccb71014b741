// SPDX-License-Identifier: MIT
// The other rules: the session's pairs so far replayed under every union
// and find rule, drawn by the C++ after the turns the stage's stop has
// seen, below the page or, when asked for, beside the stage.
(function () {
  var shownTurns = -1, home = $("variants-home");
  function drawn(turns) {
    var session = Dialogue.session(), module = session && session.module;
    return module && module._drawnVariants ? module.UTF8ToString(module._drawnVariants(turns)) : "";
  }
  document.addEventListener("sessionstart", function () {
    home.textContent = "";
    shownTurns = -1;
  });
  function show(turns) {
    if (turns === shownTurns && home.firstChild) return;
    shownTurns = turns;
    home.innerHTML = drawn(turns);
    window.lessonStage.drawVariants(home);
  }
  document.addEventListener("sessionready", function () { window.lessonStage.compareFrom(drawn); });
  document.addEventListener("stagemove", function (event) {
    // Lines typed ahead move the stage a few times a second; the comparison
    // waits for the last. Beside the stage, it is not shown twice.
    var beside = !$("compare").hidden;
    if (beside) {
      home.textContent = "";
      shownTurns = -1;
    }
    if (Dialogue.typingAhead() || beside) return;
    var d = event.detail;
    // A turn's steps have played its pair once the union is drawn; its
    // listed forest, only the turns before it.
    show(d.final ? 1 << 30 : d.step >= 3 ? d.turn : d.turn - 1);
  });
})();
