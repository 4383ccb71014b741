// SPDX-License-Identifier: MIT
// The guided tour: chapters of plain words, each with a ready session that
// plays at once and stops the stage where the chapter looks, the code
// beside it; the last opens an assignment. #tour=N opens chapter N; Page
// Down and Page Up, or the buttons, move between chapters, and the
// narration reads each chapter's heading.
var Tour = (function () {
  var chapters = [].slice.call(document.querySelectorAll("#tour .chapter"));
  var chapter = -1, wantedStop = null;

  // Opens chapter n, counted from 0.
  function open(n) {
    chapter = Math.max(0, Math.min(chapters.length - 1, n));
    $("tour").hidden = false;
    chapters.forEach(function (c, i) { c.classList.toggle("shown", i === chapter); });
    var shown = chapters[chapter], heading = shown.querySelector("h3").textContent;
    $("tour-where").textContent = "Chapter " + (chapter + 1) + " of " + chapters.length;
    $("tour-previous").disabled = chapter === 0;
    $("tour-next").disabled = chapter === chapters.length - 1;
    history.replaceState(null, "", "#tour=" + (chapter + 1));
    wantedStop = null;
    Doing.setOn(shown.dataset.do === "1");
    if (shown.dataset.assign) {
      $("predict").checked = true;
      Dialogue.start();
      var numbers = shown.dataset.assign.split("\t");
      Dialogue.session().ready.then(function () {
        Assignment.open(new Map([["assign=", numbers[0]], ["nodes=", numbers[1]], ["turns=", numbers[2]]]));
      });
    } else {
      $("predict").checked = false;
      Examples.play(shown.dataset.input, false);
      stopAt(shown.dataset.at);
    }
    var said = $("narration");
    if (said) said.textContent = heading;
  }
  // Moves the stage to the stop once the session has drawn it: the stage
  // moves as each turn is drawn.
  function stopAt(id) { wantedStop = id; }
  document.addEventListener("stagemove", function () {
    if (!wantedStop || !document.getElementById(wantedStop)) return;
    var id = wantedStop;
    wantedStop = null;
    history.replaceState(null, "", "#tour=" + (chapter + 1) + "&at=" + id);
    window.dispatchEvent(new HashChangeEvent("hashchange"));
    $("narration").textContent = chapters[chapter].querySelector("h3").textContent;
  });
  function close() {
    chapter = -1;
    wantedStop = null;
    $("tour").hidden = true;
    history.replaceState(null, "", location.pathname + location.search);
  }
  $("tour-open").addEventListener("click", function () { open(0); $("tour-next").focus(); });
  $("tour-previous").addEventListener("click", function () { open(chapter - 1); });
  $("tour-next").addEventListener("click", function () { open(chapter + 1); });
  $("tour-close").addEventListener("click", close);
  document.addEventListener("keydown", function (event) {
    if (chapter < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest && event.target.closest("input, textarea, select")) return;
    if (event.key !== "PageDown" && event.key !== "PageUp") return;
    event.preventDefault();
    open(chapter + (event.key === "PageDown" ? 1 : -1));
  });
  return { open: open };
})();
