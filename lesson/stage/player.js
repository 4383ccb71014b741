// SPDX-License-Identifier: MIT
// Playing: the stage moved on a stop at a time at the chosen speed, by the
// Play button or, for one turn, by replay. moveTo(i, how) is the stage's
// own move, and where() says the stop it is at and how many there are.
function Player(moveTo, where) {
  var playing = 0, button = $("play"), speedBox = $("speed");
  var replaying = null;  // the replay playing: its timer, and what it calls at its end
  function speed() { return parseFloat(speedBox.value) || 1.5; }
  // The button reads Pause while the stage plays, by Play or by a replay.
  function show(moving) {
    button.textContent = moving ? "\u2759\u2759\u2009Pause" : "\u25b6\u2009Play";
    button.setAttribute("aria-pressed", moving ? "true" : "false");
  }
  function stop() {
    clearTimeout(playing);
    playing = 0;
    if (!replaying) show(false);
  }
  function advance() {
    if (where().at >= where().count - 1) return stop();
    moveTo(where().at + 1, { narrate: true });
    playing = setTimeout(advance, speed() * 1000);
  }
  // A replay paused ends where it is: the turn counts as watched.
  function endReplay() {
    var done = replaying.done;
    clearTimeout(replaying.timer);
    replaying = null;
    show(false);
    done();
  }
  function toggle() {
    if (replaying) return endReplay();
    if (playing) return stop();
    show(true);
    if (where().at >= where().count - 1) moveTo(0, {});
    playing = setTimeout(advance, 10);
  }
  // Plays the stops from first to last, at the chosen speed; then done().
  // Keys and buttons still move the stage meanwhile.
  function replay(first, last, done) {
    stop();
    if (replaying) clearTimeout(replaying.timer);
    var shown = replaying = { done: done, timer: 0 }, at = first;
    show(true);
    moveTo(at, { narrate: true });
    (function next() {
      shown.timer = setTimeout(function () {
        if (at >= last) return endReplay();
        moveTo(++at, { narrate: true });
        next();
      }, speed() * 1000);
    })();
  }
  button.addEventListener("click", toggle);
  speedBox.addEventListener("change", function () { if (playing) { stop(); toggle(); } });
  return {
    // At most the time a move may take while playing, in seconds.
    pace: function () { return playing ? 0.8 * speed() : Infinity; },
    playing: function () { return !!playing; },
    stop: stop, toggle: toggle, replay: replay,
    // Stops playing and ends a replay, which counts as watched.
    halt: function () { stop(); if (replaying) endReplay(); }
  };
}
