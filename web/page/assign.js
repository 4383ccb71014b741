// SPDX-License-Identifier: MIT
// Assignments: unionfind.html#assign=SEED&nodes=N&turns=K&v=2 opens practice a
// teacher set. The C++ makes its session from the seed, so that every
// learner gets the same turns and questions, and unionfind-draw can grade
// them. The page types the count, then one pair at a time, each once the
// turn before is answered and watched. "Save my answers" saves what was
// answered, for unionfind-draw --grade.
var Assignment = (function () {
  var assigned = null;  // the assignment: its seed, its lines and its line in the file
  document.addEventListener("sessionstart", function () {
    assigned = null;
    $("assignment").hidden = true;
  });
  document.addEventListener("turnwatched", typeNext);
  // Opens the assignment keys (a Map of "assign=", "nodes=", "turns=" and "v=")
  // give, in the session running.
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
    $("predict").checked = true;
    var lines = input.split("\n").filter(Boolean);
    // The line names the seed in one form, as the C++ read it: 7 for 007 or
    // for +7, 0 for -0.
    var line = module.UTF8ToString(module._assignedLine());
    assigned = { seed: line.split(" ")[1], lines: lines, next: 0, line: line };
    $("assignment").hidden = false;
    $("assignment-about").textContent = "Assignment " + assigned.seed + ": " + (lines.length - 1) +
        " turns of " + lines[0] + " nodes. Answer each turn's questions, then watch its steps; " +
        "the next pair follows. " + module.UTF8ToString(module._assignmentAbout());
    typeNext();
    typeNext();
  }
  function typeNext() {
    if (!assigned || assigned.next >= assigned.lines.length || $("line").disabled) return;
    Dialogue.typeLine(assigned.lines[assigned.next++]);
  }
  // The answers file of what was answered so far, as unionfind-draw
  // --grade reads it.
  function answersText() {
    var name = $("learner-name").value.replace(/[\x00-\x1f\x7f]+/g, " ").trim();
    var score = Predict.score();
    var text = "unionfind answers 1\n" + assigned.line + "\n" +
               (name ? "name " + name + "\n" : "");
    Predict.answers().forEach(function (a) { text += "answer " + a.join(" ") + "\n"; });
    return text + "score " + score.right + " of " + score.asked + "\n";
  }
  $("save-answers").addEventListener("click", function () {
    if (!assigned) return;
    window.lessonStage.saveFile(new Blob([answersText()], { type: "text/plain" }),
                                "unionfind-answers-" + assigned.seed + ".txt");
  });
  // For the tests, as for the course site: the answers file so far.
  window.unionfind.answers = function () { return assigned ? answersText() : ""; };
  return {
    open: open,
    answersText: window.unionfind.answers
  };
})();
