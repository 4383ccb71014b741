// SPDX-License-Identifier: MIT
// The dialogue on the page: a session of the engine at a time, fed from
// the field, its output in the console and drawn on the stage. While a
// turn's questions wait, what the dialogue prints after the pair waits
// too, and so does the session's status, so that nothing on the page
// gives the answers away; every byte is in the streams all along. It says
// on the document "sessionstart" when a session starts, "sessionready"
// once it reads what is typed, and "typed" when the lines typed change.
// Held, as an assignment holds it, the dialogue reads only what typeLine
// types: the field and End input wait, and a note by them says why.
var Dialogue = (function () {
  var field = $("line"), status = $("status");
  var kStageWaits = "The stage draws the whole forest here, at every step of every turn, " +
                    "once the session lists its groups.";
  var current = null, drawing = null, held = null, heldStatus = "", fieldWanted = false;
  var ended = false;
  // Every line typed into this session, and what was typed without a
  // newline before the input ended: for undo and for saving the input.
  var lines = [], unended = "";
  var typing = TypingAhead(typeLine, function () {
    return !field.disabled && current.reading();
  });
  function tell(name) { document.dispatchEvent(new CustomEvent(name)); }

  function typedInput() {
    return lines.map(function (l) { return l + "\n"; }).join("") + unended;
  }
  // The lines typed, and what was typed without a newline before the input
  // ended, as a last line.
  function typedLines() { return unended ? lines.concat(unended) : lines.slice(); }
  function typedCount() { return lines.length + (unended ? 1 : 0); }
  function typedLine(i) { return i < lines.length ? lines[i] : unended; }

  // The end of a session: its exit status, or why it stopped.
  function end(text) {
    ended = true;
    field.disabled = true;
    $("eof").disabled = true;
    if (Predict.awaiting() || Doing.awaiting()) {
      heldStatus = text;
      return;
    }
    status.textContent = text;
    requestAnimationFrame(function () { status.scrollIntoView({ block: "nearest" }); });
  }
  document.addEventListener("questionsasked", function () {
    held = [];
    fieldWanted = true;
  });
  document.addEventListener("questionsrevealed", function () {
    (held || []).forEach(function (part) { Console.queue(part[0], part[1]); });
    held = null;
    if (heldStatus) {
      var text = heldStatus;
      heldStatus = "";
      end(text);
    }
    if (drawing) drawing.redraw();
  });
  document.addEventListener("turnwatched", function () { if (!field.disabled) field.focus(); });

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
  function refreshStage() { if (window.lessonStage) window.lessonStage.refresh(); }

  function start() {
    if (current) current.stop();
    Console.clear();
    $("questions").textContent = $("cost").textContent = $("save-note").textContent = "";
    $("drawings").textContent = "";
    $("stage-empty").textContent = kStageWaits;
    Predict.forget();
    held = null;
    heldStatus = "";
    drawing = null;
    lines = [];
    unended = "";
    typing.stop();
    status.textContent = "";
    // A new session starts with an empty field: what an ended one left
    // there is not its input.
    field.value = "";
    ended = false;
    hold("");
    tell("sessionstart");
    tell("typed");
    refreshStage();
    current = Session({
      trace: $("trace").checked,
      // A turn done move by move holds the dialogue's next read.
      holds: Doing.awaiting,
      write: function (fd, bytes, pointer, length) {
        var shown = bytes.slice(Math.max(0, length - Console.shownBytes));
        if (held) held.push([shown, fd === 2 ? "err" : ""]);
        else Console.queue(shown, fd === 2 ? "err" : "");
        if (fd === 1) drawing.add(pointer, length);
        Console.schedule();
      },
      echo: function (text) { Console.show(text, "in"); },
      note: function (text) { Console.show(text, "note"); },
      ready: function (session) {
        furnish(session.module);
        drawing = new Drawing(session.module, typing.active);
        refreshStage();
      },
      running: function () { tell("sessionready"); },
      ended: end
    });
  }

  // Each frame, after the console: the drawings that came go in and the
  // stage follows them, or plays the turn just answered; and the field, or
  // the question waiting, has the focus when a line was typed.
  Console.onFrame(function () {
    if (drawing && drawing.frame() && !Predict.replayIfWanted() && !Doing.replayIfWanted())
      refreshStage();
    if (!fieldWanted) return;
    fieldWanted = false;
    field.scrollIntoView({ block: "nearest" });
    // A question waiting takes the focus, but not from a line being typed.
    var control = Predict.waitingControl() || Doing.waitingControl();
    var midLine = document.activeElement === field && field.value !== "";
    if (control && !midLine) control.focus();
    else if (!field.disabled) field.focus();
    var asking = $("questions");
    if (asking.firstChild) asking.scrollIntoView({ block: "nearest" });
    else showStageTop();
  });
  // On a narrow screen the stage stands below the field: the page scrolls as
  // far as it can to show the stage's top 200 px with the field still in view.
  function showStageTop() {
    var stage = $("stage");
    if (!stage || !stage.getClientRects().length) return;
    var box = field.getBoundingClientRect(), top = stage.getBoundingClientRect().top;
    if (top < box.bottom) return;  // beside the field, as on a wide screen
    var by = Math.ceil(Math.min(top + 204 - innerHeight, box.top - 8));
    if (by > 0) window.scrollBy(0, by);
  }

  // Holds the field and End input, with note to say why, or with "" lets
  // them go.
  function hold(note) {
    field.disabled = $("eof").disabled = ended || note !== "";
    $("field-note").textContent = note;
  }

  function typeLine(text) {
    lines.push(text);
    tell("typed");
    current.send(text + "\n");
    fieldWanted = true;
    Console.schedule();
  }
  function endOfInput() {
    // As at a terminal: what is typed goes without a newline, then the end.
    if (field.disabled) return;
    if (field.value) { unended = field.value; current.send(field.value); }
    field.value = "";
    tell("typed");
    current.endInput();
  }

  $("form").addEventListener("submit", function (event) {
    event.preventDefault();
    if (field.disabled) return;
    var text = field.value;
    field.value = "";
    typeLine(text);
  });
  // A pasted text of several lines is typed line by line, each Entered;
  // what follows its last line break stays in the field.
  field.addEventListener("paste", function (event) {
    var text = (event.clipboardData || window.clipboardData).getData("text");
    if (!/[\r\n]/.test(text)) return;
    event.preventDefault();
    var before = field.value.slice(0, field.selectionStart);
    var after = field.value.slice(field.selectionEnd);
    var pasted = (before + text).split(/\r\n|\r|\n/);
    field.value = pasted.pop() + after;
    typing.type(pasted);
  });
  field.addEventListener("keydown", function (event) {
    if (event.ctrlKey && (event.key === "d" || event.key === "D")) {
      event.preventDefault();
      endOfInput();
    }
  });
  $("eof").addEventListener("click", function () { endOfInput(); field.focus(); });

  window.unionfind = {
    stdout: function () { return Promise.resolve(current.streams[1].blob()); },
    stderr: function () { return Promise.resolve(current.streams[2].blob()); },
    // How many bytes the session has written to standard output, kept or not.
    written: function () { return current.streams[1].kept + current.streams[1].lost; },
    input: typedInput
  };
  return {
    start: start, typeLine: typeLine, typedInput: typedInput, typedLines: typedLines,
    typedCount: typedCount, typedLine: typedLine,
    typeAhead: typing.type, typingAhead: typing.active, hold: hold,
    ended: function () { return ended; },
    // The session running: its engine's module, streams and ready promise.
    session: function () { return current; }
  };
})();
