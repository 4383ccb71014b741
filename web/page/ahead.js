// SPDX-License-Identifier: MIT
// Typing ahead: the lines of a paste, or of an example or an undo played at
// once, go to the dialogue a slice at a time, each slice within a few
// milliseconds, so that the page draws and answers between them; a note
// counts them, and Stop drops the rest. typeLine(text) types one, and
// reading() says whether the dialogue reads on: none is typed once it has
// ended, the closing turn's line the last.
var kSliceMilliseconds = 40;
function TypingAhead(typeLine, reading) {
  var lines = [], next = 0, timer = 0, field = $("line");
  function active() { return next < lines.length; }
  function type(list) {
    lines = lines.slice(next).concat(list);
    next = 0;
    if (!timer) timer = setTimeout(slice, 0);
  }
  function slice() {
    timer = 0;
    var start = performance.now();
    while (next < lines.length && reading() && performance.now() - start < kSliceMilliseconds)
      typeLine(lines[next++]);
    var left = reading() ? lines.length - next : 0;
    $("typing").hidden = left === 0;
    $("typing-note").textContent = left ? "Typing " + next.toLocaleString("en") + " of " +
        lines.length.toLocaleString("en") + " lines\u2026" : "";
    if (left) timer = setTimeout(slice, 0);
    else stop();
  }
  // Drops the lines not yet typed: a new session, or Stop.
  function stop() {
    clearTimeout(timer);
    timer = 0;
    lines = [];
    next = 0;
    $("typing").hidden = true;
    Console.schedule();  // the turns that waited go into the page
  }
  $("typing-stop").addEventListener("click", function () {
    var left = lines.length - next;
    stop();
    Console.show("\n(" + left.toLocaleString("en") + " lines of the paste were not typed)\n", "note");
    field.focus();
  });
  return { type: type, active: active, stop: stop };
}
