// SPDX-License-Identifier: MIT
// Playing: the stage moved on a stop at a time at the chosen speed, by the
// Play button or, for one turn, by replay. moveTo(i, how) is the stage's
// own move, and where() says the stop it is at and how many there are.
function Player(moveTo, where) {
  var playing = 0, replaying = 0, button = $("play"), speedBox = $("speed");
  function speed() { return parseFloat(speedBox.value) || 1.5; }
  function stop() {
    clearTimeout(playing);
    playing = 0;
    button.textContent = "\u25b6\u2009Play";
    button.setAttribute("aria-pressed", "false");
  }
  function advance() {
    if (where().at >= where().count - 1) return stop();
    moveTo(where().at + 1, { narrate: true });
    playing = setTimeout(advance, speed() * 1000);
  }
  function toggle() {
    if (playing) return stop();
    button.textContent = "\u2759\u2759\u2009Pause";
    button.setAttribute("aria-pressed", "true");
    if (where().at >= where().count - 1) moveTo(0, {});
    playing = setTimeout(advance, 10);
  }
  // Plays the stops from first to last, at the chosen speed; then done().
  // Keys and buttons still move the stage meanwhile.
  function replay(first, last, done) {
    stop();
    clearTimeout(replaying);
    var at = first;
    moveTo(at, { narrate: true });
    (function next() {
      replaying = setTimeout(function () {
        if (at >= last) return done();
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
    stop: stop, toggle: toggle, replay: replay
  };
}
