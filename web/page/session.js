// SPDX-License-Identifier: MIT
// A session: the C++ dialogue compiled to WebAssembly, its reads answered
// from what is typed and its writes drawn as they come.
var session = 0, current = null;
var kStageWaits = "The stage draws the whole forest here, at every step of every turn, " +
                  "once the session lists its groups.";
// Every line typed into this session, and what was typed without a
// newline before the input ended: for undo and for saving the input.
var lines = [], unended = "", pacing = 0;

window.unionfind = {
  stdout: function () { return Promise.resolve(current.streams[1].blob()); },
  stderr: function () { return Promise.resolve(current.streams[2].blob()); },
  // How many bytes the session has written to standard output, kept or not.
  written: function () { return current.streams[1].kept + current.streams[1].lost; },
  input: function () { return typedInput(); }
};

function typedInput() {
  return lines.map(function (l) { return l + "\n"; }).join("") + unended;
}

// The end of a session: its exit status, or why it stopped. While a
// turn's questions wait, the status waits with them.
function end(text) {
  line.disabled = true;
  $("eof").disabled = true;
  if (awaitingQuestions()) {
    heldStatus = text;
    return;
  }
  status.textContent = text;
  requestAnimationFrame(function () { status.scrollIntoView({ block: "nearest" }); });
}

// The lesson the C++ draws of the output: the sections complete so far,
// then the current one as it stands, the cost chart and the questions.
// The page keeps the drawings of the newest turns only, so that what it
// holds, and what a turn costs it, stay bounded however long the session;
// the saved lesson page has every turn.
var kShownTurns = 100;
function Drawing(module) {
  this.module = module;
  this.drawings = $("drawings");
  this.drawings.innerHTML = "<p class=\"turns-note\" hidden></p><div class=\"live\"></div>";
  this.note = this.drawings.firstChild;
  this.live = this.drawings.lastChild;
  this.draft = "";
  this.cost = "";
  this.dropped = 0;
  this.pending = [];
  this.draftWanted = false;
  this.flushedAt = 0;  // when the draft last went in while typing ahead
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
// once an animation frame, in flush(): a session typed ahead writes many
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
    costWanted = true;  // drawn once a frame, in render()
  }
  var asking = module.UTF8ToString(module._drawnQuestions());
  if (asking && $("predict").checked) {
    // The turns before go in now, and the turn asked about as listed.
    this.putIn(this.pending.length);
    this.live.innerHTML = this.draft = module.UTF8ToString(module._askedSection());
    ask(asking);
  }
  this.draftWanted = true;
  schedule();
};
// Puts what was drawn since the last frame into the page. While lines are
// typed ahead, the turns wait, and the stage follows the current turn's
// draft, a few times a second.
var kTypingRedrawMilliseconds = 250;
var kTurnsAFrame = 10;
Drawing.prototype.flush = function () {
  var module = this.module;
  // The turn asked about is drawn as it was listed until it is answered:
  // its steps are not in the page at all.
  if (awaitingQuestions()) return;
  if (typingAhead()) {
    var now = performance.now();
    if (now - this.flushedAt < kTypingRedrawMilliseconds) return schedule();
    this.flushedAt = now;
  } else if (this.pending.length) {
    // The turns that waited go in a few a frame.
    this.putIn(kTurnsAFrame);
    if (this.pending.length) schedule();
  }
  if (this.draftWanted) {
    this.draftWanted = false;
    var draft = module.UTF8ToString(module._drawnDraft());
    if (draft !== this.draft) {
      this.live.innerHTML = this.draft = draft;
      drawn = true;
    }
  }
};
// Puts the first count turns that waited into the page, keeping its newest.
Drawing.prototype.putIn = function (count) {
  this.live.insertAdjacentHTML("beforebegin", this.pending.splice(0, count).join(""));
  this.prune();
  this.tell();
  // The stage says why it stays empty.
  var tooLarge = this.drawings.querySelector("[data-too-large]");
  if (tooLarge) $("stage-empty").textContent = tooLarge.textContent;
  drawn = true;
};
// The cost chart of every turn so far.
Drawing.prototype.drawCost = function () {
  var cost = this.module.UTF8ToString(this.module._drawnCost());
  if (cost !== this.cost) $("cost").innerHTML = this.cost = cost;
};

// What the page gives the dialogue to read: the bytes typed, then the end.
// Each piece is shown in the console as the dialogue reads it, after the
// prompt it answers, however far ahead it was typed (a link, a paste, an
// example).
function Input() { this.pending = []; this.ended = false; this.waiting = null; }
Input.prototype.add = function (text) {
  this.pending.push({ bytes: encoder.encode(text), echo: text });
  this.deliver();
};
Input.prototype.deliver = function () {
  if (!this.waiting || (!this.pending.length && !this.ended)) return;
  var give = this.waiting;
  this.waiting = null;
  if (!this.pending.length) return give(new Uint8Array(0));
  var piece = this.pending.shift();
  if (piece.echo) show(piece.echo, "in");
  give(piece.bytes);
};

// The count is the first token of the input: one the page cannot run is
// refused before the dialogue reads it.
function refusal(module, token) {
  // A number as the dialogue reads it: an optional sign, then digits.
  var number = /^\+?[0-9]+$/.test(token) ? Number(token) : NaN;
  if (!(number <= 2147483647) || !module._countRefused(number)) return "";
  return "\nThis page runs sessions whose turns print at most " +
         module._turnMiBLimit() + " MiB, which is up to " +
         module._largestRunnableCount().toLocaleString("en") + " nodes; a turn of " +
         token + " nodes would print more. The console program, unionfind, " +
         "runs it: echo " + token + " | unionfind\n";
}

// The lesson page's layout sizes and stage, from the C++ that makes it,
// and its script, which the page holds until the stage is in; and the
// limits the text names.
function furnish(module) {
  if ($("layout-sizes").textContent) return;
  $("layout-sizes").textContent = module.UTF8ToString(module._pageLayoutSizes());
  document.body.insertAdjacentHTML("afterbegin", module.UTF8ToString(module._pageDefinitions()));
  $("stage-home").insertAdjacentHTML("afterbegin", module.UTF8ToString(module._pageStage()));
  var script = document.createElement("script");
  script.textContent = $("lesson-script").textContent;
  document.body.appendChild(script);
  var limits = { drawn: module._drawnNodesLimit(), turn: module._turnMiBLimit(),
                 count: module._largestRunnableCount().toLocaleString("en"),
                 memory: module._memoryMiBLimit(),
                 assignment: module.UTF8ToString(module._assignmentLimits()) };
  [].forEach.call(document.querySelectorAll("[data-limit]"), function (e) {
    e.textContent = limits[e.dataset.limit];
  });
}

function startSession() {
  var id = ++session;
  clearConsole();
  $("questions").textContent = $("cost").textContent = $("save-note").textContent = "";
  $("drawings").textContent = "";
  $("stage-empty").textContent = kStageWaits;
  forgetVariants();
  forgetQuestions();
  forgetAssignment();
  if (window.lessonStage) window.lessonStage.refresh();
  lines = [];
  unended = "";
  clearTimeout(pacing);
  stopTyping();
  updateUndo();
  status.textContent = "";
  line.disabled = false;
  $("eof").disabled = false;
  var input = new Input(), countRead = false, typed = "", lastError = "";
  var streams = { 1: new Stream("standard output"), 2: new Stream("standard error") };
  var drawing = null;
  var module = {
    readInput: function (give) { input.waiting = give; input.deliver(); },
    unread: function (rest) {
      if (rest.length) input.pending.unshift({ bytes: rest.slice(), echo: "" });
    },
    wrote: function (fd, pointer, length) {
      if (id !== session) return;
      var view = module.HEAPU8.subarray(pointer, pointer + length);
      streams[fd === 2 ? 2 : 1].add(view.slice());
      var shown = view.slice(Math.max(0, length - kConsoleBytes));
      if (heldOutput) heldOutput.push([shown, fd === 2 ? "err" : ""]);
      else queue(shown, fd === 2 ? "err" : "");
      if (fd === 2) {
        lastError = decoder.decode(view.slice(Math.max(0, length - 300))).trim();
        return;
      }
      drawing.add(pointer, length);
    },
    print: function () {},
    printErr: function () {}
  };
  // What is typed before the C++ is ready waits for it: the count is
  // checked by the C++.
  var ready = false, early = [];
  current = {
    streams: streams, module: module,
    send: function (text) {
      if (!ready) { early.push(["send", text]); return; }
      if (!countRead) {
        typed += text;
        var token = typed.match(/^[ \t\n\r\v\f]*([^ \t\n\r\v\f]+)[ \t\n\r\v\f]/);
        if (token && refuseCount(token[1], text)) return;
      }
      input.add(text);
    },
    endInput: function () {
      if (!ready) { early.push(["endInput"]); return; }
      // The count ended by the end of input, not by a space, is checked too.
      var token = !countRead && typed.match(/^[ \t\n\r\v\f]*([^ \t\n\r\v\f]+)$/);
      if (token && refuseCount(token[1], "")) return;
      input.ended = true;
      input.deliver();
    }
  };
  // Reads the count: one the page cannot run ends the session unread.
  function refuseCount(count, text) {
    countRead = true;
    var refused = refusal(module, count);
    if (!refused) return false;
    if (text) show(text, "in");
    show(refused, "note");
    id = -1;  // what this dialogue does from here is not shown
    end("refused");
    return true;
  }
  current.ready = createUnionFind(module);
  var typing = current;
  current.ready.then(function () {
    if (id !== session) return;
    furnish(module);
    drawing = current.drawing = new Drawing(module);
    if (window.lessonStage) window.lessonStage.refresh();
    ready = true;
    early.splice(0).forEach(function (call) { typing[call[0]](call[1]); });
    openLink();
    return module.ccall("runSession", "number", ["number"],
                        [$("trace").checked ? 1 : 0], { async: true });
  }).then(function (code) {
    if (id !== session || code === undefined) return;
    end("exit " + code + (code !== 0 && lastError ? ": " + lastError : ""));
  }, function (error) {
    if (id === session) end("stopped: " + error);
  });
}

function typeLine(text) {
  lines.push(text);
  updateUndo();
  current.send(text + "\n");
  fieldWanted = true;
  schedule();
}

$("form").addEventListener("submit", function (event) {
  event.preventDefault();
  if (line.disabled) return;
  var text = line.value;
  line.value = "";
  typeLine(text);
});
// A pasted text of several lines is typed line by line, each Entered; what
// follows its last line break stays in the field.
line.addEventListener("paste", function (event) {
  var text = (event.clipboardData || window.clipboardData).getData("text");
  if (!/[\r\n]/.test(text)) return;
  event.preventDefault();
  var before = line.value.slice(0, line.selectionStart);
  var after = line.value.slice(line.selectionEnd);
  var pasted = (before + text).split(/\r\n|\r|\n/);
  line.value = pasted.pop() + after;
  typeAhead(pasted);
});
function endOfInput() {
  // As at a terminal: what is typed goes without a newline, then the end.
  if (line.disabled) return;
  if (line.value) { unended = line.value; current.send(line.value); }
  line.value = "";
  updateUndo();
  current.endInput();
}
line.addEventListener("keydown", function (event) {
  if (event.ctrlKey && (event.key === "d" || event.key === "D")) {
    event.preventDefault();
    endOfInput();
  }
});
$("eof").addEventListener("click", function () { endOfInput(); line.focus(); });
$("restart").addEventListener("click", function () {
  // The input a link gave is not typed again.
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  $("examples").selectedIndex = 0;
  $("about-example").textContent = $("seed").textContent = "";
  startSession();
  line.focus();
});
