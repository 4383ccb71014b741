// SPDX-License-Identifier: MIT
// Assignments: unionfind.html#assign=SEED&nodes=N&turns=K&v=3 opens practice a
// teacher set. The C++ makes its session from the seed, so that every
// learner gets the same turns and questions, and unionfind-draw can grade
// them. The page types the count, then one pair at a time, each once the
// turn before is answered and watched, and nothing else feeds the dialogue
// meanwhile: the field, the examples and Undo wait, and predicting stays
// on. With &do=1 the assignment is done by moves instead: doing stays on,
// and each pair follows once the turn before is done and has played.
// After the last turn the assignment is over, and the name and "Save
// my answers" come into view. "Save my answers" saves what was answered,
// or the moves made, for unionfind-draw --grade; starting again asks
// first while answers are not saved.
var Assignment = (function () {
  var assigned = null;  // the assignment: its seed, its line in the file, its lines, how far it is
  var leaving = null;   // what starts again, once the learner says so
  document.addEventListener("sessionstart", function () {
    assigned = null;
    $("assignment").hidden = true;
    Mode.lock(null);
    $("examples").disabled = $("do-check").disabled = false;
  });
  document.addEventListener("turnwatched", typeNext);
  function counted(n, what) { return n + " " + what + (n === 1 ? "" : "s"); }
  // Opens the assignment keys (a Map of "assign=", "nodes=", "turns=" and
  // "v=") give, in the session running.
  function open(keys) {
    var given = function (key) {
      var value = keys.get(key);
      return typeof value === "string" ? value.replace(/\t/g, " ") : "";
    };
    var numbers = [given("assign="), given("nodes="), given("turns=")];
    var module = Dialogue.session().module;
    var input = withText(module, "_assignment", numbers.concat(given("v=")).join("\t"));
    if (!input) {
      Console.show("\n" + module.UTF8ToString(module._assignmentNote()) + " Nothing was typed.\n", "note");
      return;
    }
    var lines = input.split("\n").filter(Boolean);
    // The line names the seed in one form, as the C++ read it: 7 for 007 or
    // for +7, 0 for -0.
    var line = module.UTF8ToString(module._assignedLine());
    var byMoves = keys.get("do=") === "1";
    assigned = { seed: line.split(" ")[1], lines: lines,
                 next: 0, saved: 0, over: false, byMoves: byMoves };
    lockMode(byMoves);
    Dialogue.hold("The assignment types its own pairs: the field, the examples and Undo wait, " +
                  (byMoves ? "and doing it yourself stays on." : "and predicting stays on."));
    $("assignment").hidden = false;
    $("assignment-about").textContent = "Assignment " + assigned.seed + ": " +
        counted(lines.length - 1, "turn") + " of " + lines[0] + " nodes. " +
        (byMoves ? "Make each turn's moves, then watch its steps; the next pair follows. "
                 : "Answer each turn's questions, then watch its steps; the next pair follows. ") +
        module.UTF8ToString(module._assignmentAbout());
    typeNext();
    typeNext();
  }
  // Predicting, or with byMoves doing, is on, and stays on while the
  // assignment runs. The check is the page's to play, as --grade judges an
  // assignment's moves without it.
  function lockMode(byMoves) {
    Mode.lock(byMoves ? "do" : "predict");
    $("examples").disabled = $("undo").disabled = true;
    $("do-check").checked = false;
    $("do-check").disabled = true;
  }
  // Types the next line; after the last turn is watched, the assignment is over.
  function typeNext() {
    if (!assigned || assigned.over) return;
    if (assigned.next < assigned.lines.length && !Dialogue.ended())
      return Dialogue.typeLine(assigned.lines[assigned.next++]);
    assigned.over = true;
    Dialogue.hold("The assignment is over after its " + counted(assigned.lines.length - 1, "turn") +
                  ": no more pairs are read. Save your answers with your name.");
    $("assignment").scrollIntoView({ block: "nearest" });
    $("learner-name").focus({ preventScroll: true });
  }

  function fileName() { return "unionfind-answers-" + assigned.seed + ".txt"; }
  // The answers file of what was answered so far, as unionfind-draw
  // --grade reads it: the C++ that marked the answers, or judged the moves,
  // writes it.
  function answersText() {
    return withText(Dialogue.session().module, "_answersFile", $("learner-name").value,
                    assigned.byMoves ? 1 : 0);
  }
  // What a save would keep: the answers, or the moves, given so far.
  function given() { return assigned.byMoves ? Doing.moves().length : Predict.answers().length; }
  function save() {
    assigned.saved = given();
    window.lessonStage.saveFile(new Blob([answersText()], { type: "text/plain" }), fileName());
  }
  // For the tests, as for the course site: the answers file so far.
  window.unionfind.answers = function () { return assigned ? answersText() : ""; };
  $("save-answers").addEventListener("click", function () { if (assigned) save(); });

  // Calls start, which starts again, at once where no answer would be lost;
  // otherwise once the learner says so in the page's own dialog, which
  // offers the save first.
  function leave(start) {
    var unsaved = assigned ? given() - assigned.saved : 0;
    if (unsaved <= 0) return start();
    leaving = start;
    $("leave-about").textContent = "Starting again ends the assignment, and " +
        counted(unsaved, assigned.byMoves ? "move" : "answer") + " not saved would be lost.";
    $("leave").showModal();
    $("leave-save").focus();
  }
  $("leave-save").addEventListener("click", function () {
    save();
    $("leave-about").textContent = "Your answers are saved as " + fileName() + ".";
    $("leave-go").focus();
  });
  $("leave-go").addEventListener("click", function () {
    var start = leaving;
    $("leave").close();
    start();
  });
  $("leave-stay").addEventListener("click", function () { $("leave").close(); });
  $("leave").addEventListener("close", function () { leaving = null; });
  return { open: open, leave: leave, running: function () { return assigned !== null; },
           answersText: window.unionfind.answers };
})();
