// SPDX-License-Identifier: MIT
// The guided tour: chapters of plain words, each with a ready session that
// plays at once and stops the stage where the chapter looks, the code
// beside it; the last opens an assignment. #tour=N opens chapter N, #tour
// the first; Page Down and Page Up, or the buttons, move between chapters,
// and the narration reads each chapter's heading.
var Tour = (function () {
  var chapters = [].slice.call(document.querySelectorAll("#tour .chapter"));
  var chapter = -1, wantedStop = null, opening = false;
  // A session the tour did not start (an example, Restart, Undo, a link)
  // is no chapter's: the tour closes.
  document.addEventListener("sessionstart", function () { if (!opening) close(); });

  // What else the address holds (embed, code=0, compare=1): not the tour
  // nor the stop. Before the first session has put the stage in, there is
  // no stop to name.
  function otherItems() {
    var items = window.lessonStage ? window.lessonStage.address().items
                                   : location.hash.slice(1).split("&").filter(Boolean);
    return items.filter(function (item) { return !/^(tour|at)(=|$)/.test(item); });
  }
  // The address with the tour's items first; at names a stop, or nothing.
  function address(at) {
    return "#" + ["tour=" + (chapter + 1)].concat(at ? ["at=" + at] : [], otherItems()).join("&");
  }
  // Opens chapter n, counted from 0.
  function open(n) {
    chapter = n;
    $("tour").hidden = false;
    chapters.forEach(function (c, i) { c.classList.toggle("shown", i === chapter); });
    var shown = chapters[chapter], heading = shown.querySelector("h3").textContent;
    $("tour-where").textContent = "Chapter " + (chapter + 1) + " of " + chapters.length;
    $("tour-previous").disabled = chapter === 0;
    $("tour-next").disabled = chapter === chapters.length - 1;
    history.replaceState(null, "", address(null));
    wantedStop = null;
    // A chapter done by moves does them; the assignment predicts.
    Mode.set(shown.dataset.do === "1" ? "do" : shown.dataset.assign ? "predict" : "watch");
    opening = true;
    if (shown.dataset.assign) {
      Dialogue.start();
      var numbers = shown.dataset.assign.split("\t");
      Dialogue.session().ready.then(function () {
        Assignment.open(new Map([["assign=", numbers[0]], ["nodes=", numbers[1]], ["turns=", numbers[2]]]));
      });
    } else {
      Examples.play(shown.dataset.input, false);
      stopAt(shown.dataset.at);
    }
    opening = false;
    var said = $("narration");
    if (said) said.textContent = heading;
    // The chapter's words are read first: on a narrow screen the field and
    // the stage, which the session's lines bring into view, stand below them.
    requestAnimationFrame(showWords);
  }
  function showWords() {
    if (chapter >= 0 && $("tour").getBoundingClientRect().top < 0)
      $("tour").scrollIntoView({ block: "start" });
  }
  // Opens the chapter a link names: #tour=N, or #tour alone for the first;
  // any other gets a note that says which chapters there are.
  function follow(given) {
    var n = given === true ? 1 : /^[0-9]+$/.test(given) ? Number(given) : 0;
    if (n >= 1 && n <= chapters.length) return open(n - 1);
    Console.show("\nThe tour has chapters 1 to " + chapters.length + ", not \"" +
                 String(given).slice(0, 40) + "\". Nothing was typed.\n", "note");
  }
  // Moves by chapters, within the tour; each chapter is a session of its
  // own, so an assignment's answers not saved are asked about first.
  function move(by) {
    var to = chapter + by;
    if (to >= 0 && to < chapters.length) Assignment.leave(function () { open(to); });
  }
  // Moves the stage to the stop once the session has drawn it: the stage
  // moves as each turn is drawn.
  function stopAt(id) { wantedStop = id; }
  document.addEventListener("stagemove", function () {
    if (!wantedStop || !drawnElement(wantedStop)) return;
    var id = wantedStop;
    wantedStop = null;
    history.replaceState(null, "", address(id));
    window.dispatchEvent(new HashChangeEvent("hashchange"));
    $("narration").textContent = chapters[chapter].querySelector("h3").textContent;
    requestAnimationFrame(showWords);
  });
  function close() {
    if (chapter < 0) return;
    chapter = -1;
    wantedStop = null;
    $("tour").hidden = true;
    var kept = otherItems();
    history.replaceState(null, "", location.pathname + location.search +
                                   (kept.length ? "#" + kept.join("&") : ""));
  }
  $("tour-open").addEventListener("click", function () {
    Assignment.leave(function () { open(0); $("tour-next").focus(); });
  });
  $("tour-previous").addEventListener("click", function () { move(-1); });
  $("tour-next").addEventListener("click", function () { move(1); });
  $("tour-close").addEventListener("click", close);
  // Page Down and Page Up are the tour's wherever they would do nothing
  // else: not in a list, a slider or a field that holds text.
  function keysFree(target) {
    var control = target.closest && target.closest("input, textarea, select, [contenteditable]");
    if (!control || /^(checkbox|radio|button|submit|reset)$/.test(control.type)) return true;
    return control.tagName === "INPUT" && control.type !== "range" && control.value === "";
  }
  document.addEventListener("keydown", function (event) {
    if (chapter < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key !== "PageDown" && event.key !== "PageUp") return;
    if (!keysFree(event.target)) return;
    event.preventDefault();
    move(event.key === "PageDown" ? 1 : -1);
  });
  return { follow: follow };
})();
