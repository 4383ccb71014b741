// SPDX-License-Identifier: MIT
// The lesson the C++ of module draws of a session's output: the sections
// complete so far, then the current one as it stands, the cost chart and
// the questions. The page keeps the drawings of the newest turns only, so
// that what it holds, and what a turn costs it, stay bounded however long
// the session; the saved lesson page has every turn. typingAhead() says
// whether lines are being typed ahead, when the stage follows the
// current turn's draft only a few times a second.
var kShownTurns = 100;
var kTypingRedrawMilliseconds = 250;
var kTurnsAFrame = 10;
function Drawing(module, typingAhead) {
  this.module = module;
  this.typingAhead = typingAhead;
  this.drawings = $("drawings");
  this.drawings.innerHTML = "<p class=\"turns-note\" hidden></p><div class=\"live\"></div>";
  this.note = this.drawings.firstChild;
  this.live = this.drawings.lastChild;
  this.draft = "";
  this.cost = "";
  this.dropped = 0;
  this.pending = [];
  this.draftWanted = false;
  this.costWanted = false;
  this.drawn = false;     // new drawings since the last frame
  this.flushedAt = 0;     // when the draft last went in while typing ahead
}
// Drops the oldest turns beyond kShownTurns, and says so.
Drawing.prototype.prune = function () {
  var turns = this.drawings.querySelectorAll(":scope > section.turn");
  var extra = turns.length - kShownTurns;
  if (extra <= 0) return;
  for (var i = 0; i < extra; ++i) turns[i].remove();
  this.dropped += extra;
  this.tell();
};
Drawing.prototype.tell = function () {
  if (!this.dropped) return;
  this.note.hidden = false;
  this.note.textContent = "The first " + this.dropped.toLocaleString("en") + " turns are " +
      "no longer drawn here, nor on the stage; the lesson page you save draws every turn.";
};
// What the C++ draws of each write is gathered, and goes into the page
// once an animation frame, in frame(): a session typed ahead writes many
// turns a frame, and each would otherwise parse into the page, and have
// its draft drawn, in turn.
Drawing.prototype.add = function (pointer, length) {
  var module = this.module;
  var html = module.UTF8ToString(module._drawOutput(pointer, length));
  if (html) {
    this.pending.push(html);
    // Turns the page would drop at once are not parsed into it at all.
    if (this.pending.length > kShownTurns)
      this.dropped += (this.pending.shift().match(/<section class="turn"/g) || []).length;
    this.costWanted = true;
  }
  var asking = module.UTF8ToString(module._drawnQuestions());
  if (asking && !Mode.is("watch")) {
    // The turns before go in now, and the turn asked about as listed.
    this.putIn(this.pending.length);
    this.live.innerHTML = this.draft = module.UTF8ToString(module._askedSection());
    if (Mode.is("predict")) Predict.ask(asking, module);
    else Doing.begin(module);
  }
  this.draftWanted = true;
};
// Puts what was drawn since the last frame into the page, and the cost
// chart; returns whether any drawing changed. While lines are typed ahead,
// the turns wait, and the draft goes in a few times a second. The turn
// asked about is drawn as it was listed until it is answered: its steps
// are not in the page at all.
Drawing.prototype.frame = function () {
  if (!Predict.awaiting() && !Doing.awaiting()) this.putWaiting();
  var drawn = this.drawn;
  this.drawn = false;
  return drawn;
};
Drawing.prototype.putWaiting = function () {
  var module = this.module;
  if (this.typingAhead()) {
    var now = performance.now();
    if (now - this.flushedAt < kTypingRedrawMilliseconds) return Console.schedule();
    this.flushedAt = now;
  } else if (this.pending.length) {
    // The turns that waited go in a few a frame.
    this.putIn(kTurnsAFrame);
    if (this.pending.length) Console.schedule();
  }
  if (this.draftWanted) {
    this.draftWanted = false;
    var draft = module.UTF8ToString(module._drawnDraft());
    if (draft !== this.draft) {
      this.live.innerHTML = this.draft = draft;
      this.drawn = true;
    }
  }
  if (this.costWanted) {
    this.costWanted = false;
    var cost = module.UTF8ToString(module._drawnCost());
    if (cost !== this.cost) $("cost").innerHTML = this.cost = cost;
  }
};
// The stage is to be drawn again in the next frame, as after questions.
Drawing.prototype.redraw = function () {
  this.drawn = true;
  Console.schedule();
};
// Puts the first count turns that waited into the page, keeping its newest.
Drawing.prototype.putIn = function (count) {
  this.live.insertAdjacentHTML("beforebegin", this.pending.splice(0, count).join(""));
  this.prune();
  this.tell();
  // The stage says why it stays empty.
  var tooLarge = this.drawings.querySelector("[data-too-large]");
  if (tooLarge) $("stage-empty").textContent = tooLarge.textContent;
  this.drawn = true;
};
