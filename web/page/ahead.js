// SPDX-License-Identifier: MIT
// Typing ahead: the lines of a paste, or of an example or an undo played at
// once, go to the dialogue a slice at a time, each slice within a few
// milliseconds, so that the page draws and answers between them; a note
// counts them, and Stop drops the rest.
var kSliceMilliseconds = 40;
var ahead = { lines: [], next: 0, timer: 0, session: 0 };

function typingAhead() { return ahead.next < ahead.lines.length; }
function typeAhead(list) {
  if (ahead.session !== session) stopTyping();
  ahead.session = session;
  ahead.lines = ahead.lines.slice(ahead.next).concat(list);
  ahead.next = 0;
  if (!ahead.timer) ahead.timer = setTimeout(typeSlice, 0);
}
function typeSlice() {
  ahead.timer = 0;
  var start = performance.now();
  while (ahead.next < ahead.lines.length && ahead.session === session && !line.disabled &&
         performance.now() - start < kSliceMilliseconds)
    typeLine(ahead.lines[ahead.next++]);
  var left = ahead.session === session && !line.disabled ? ahead.lines.length - ahead.next : 0;
  $("typing").hidden = left === 0;
  $("typing-note").textContent = left ? "Typing " + ahead.next.toLocaleString("en") + " of " +
      ahead.lines.length.toLocaleString("en") + " lines\u2026" : "";
  if (left) ahead.timer = setTimeout(typeSlice, 0);
  else stopTyping();
}
// Drops the lines not yet typed: a new session, or Stop.
function stopTyping() {
  clearTimeout(ahead.timer);
  ahead.timer = 0;
  ahead.lines = [];
  ahead.next = 0;
  $("typing").hidden = true;
  schedule();  // the turns that waited go into the page
}
$("typing-stop").addEventListener("click", function () {
  var left = ahead.lines.length - ahead.next;
  stopTyping();
  show("\n(" + left.toLocaleString("en") + " lines of the paste were not typed)\n", "note");
  line.focus();
});
