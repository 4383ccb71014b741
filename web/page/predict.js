// SPDX-License-Identifier: MIT
// Predicting: a turn's questions, made by the C++ without their answers,
// hide its steps until the whole turn is answered. Then the C++ marks each
// answer, the stage plays the turn's steps from its first, and only then
// does the next question come. It says so on the document: "questionsasked"
// when a turn's questions wait, "questionsrevealed" when they no longer
// do (what waited with them may then show), and "turnwatched" once an
// answered turn has played.
var Predict = (function () {
  var awaiting = null, module = null, replayWanted = null;
  function tell(name) { document.dispatchEvent(new CustomEvent(name)); }
  function forget() {
    awaiting = replayWanted = module = null;  // the record is the session's
    $("score").textContent = "";
  }
  function reveal() {
    if (awaiting === null) return;
    awaiting = null;
    tell("questionsrevealed");
  }
  // Asks html, the questions of a turn, that the C++ of engine marks.
  function ask(html, engine) {
    reveal();  // questions left unanswered give way to the next turn's
    module = engine;
    var box = $("questions");
    box.innerHTML = html;
    awaiting = box.firstElementChild.dataset.section;
    tell("questionsasked");
  }
  // The first control of the questions waiting, where the focus goes.
  function waitingControl() {
    return $("questions").querySelector("form:not([data-checked]) fieldset:not([disabled]) input");
  }

  // What a question's controls say, as the C++ reads an answer of its kind.
  function givenOf(fieldset) {
    var field = function (name) {
      var e = fieldset.querySelector("[name=" + name + "]");
      return e ? e.value.trim() : "";
    };
    var kind = fieldset.dataset.kind;
    if (kind === "union") {
      var how = fieldset.querySelector("input[name=how]:checked");
      if (!how) return "";
      return how.value === "same" ? "same" : field("loser") + " under " + field("winner") + " " + how.value;
    }
    if (kind === "parents")
      return [].map.call(fieldset.querySelectorAll("input[name=parent]"), function (cell) {
        return cell.value.trim() || "?";
      }).join(" ");
    return field(kind);
  }
  // Puts given, a question's answer as the C++ read it, back in its
  // controls: what givenOf reads.
  function fillIn(fieldset, given) {
    var set = function (name, value) { fieldset.querySelector("[name=" + name + "]").value = value; };
    var kind = fieldset.dataset.kind, words = given.split(" ");
    if (kind === "union") {
      var how = fieldset.querySelector("input[name=how][value=" + (given === "same" ? "same" : words[3]) + "]");
      if (how) how.checked = true;
      if (given !== "same" && words.length === 4) { set("loser", words[0]); set("winner", words[2]); }
    } else if (kind === "parents") {
      [].forEach.call(fieldset.querySelectorAll("input[name=parent]"), function (cell, i) {
        cell.value = words[i] === "?" ? "" : words[i] || "";
      });
    } else {
      set(kind, given === "none" ? "" : given);
    }
  }
  // What was answered and the score, as the C++ that marked it keeps them.
  function recorded(name) {
    var text = module ? module.UTF8ToString(module[name]()) : "";
    return text.split("\n").filter(Boolean).map(function (line) { return line.split("\t"); });
  }
  function answersOf() {
    return recorded("_answersGiven").map(function (a) { return [+a[0], a[1], a[2]]; });
  }
  function scoreOf() {
    var score = recorded("_answersScore")[0] || [0, 0];
    return { right: +score[0], asked: +score[1] };
  }

  // Marks form's answers; the turn then plays, unless unwatched, when the
  // next turn may come at once.
  function check(form, unwatched) {
    if (form.dataset.checked) return;
    form.dataset.checked = "1";
    var questions = [].slice.call(form.querySelectorAll("fieldset.question"));
    var given = questions.map(function (q) {
      return q.dataset.kind + "\t" + givenOf(q).replace(/[\t\n\r]/g, " ");
    }).join("\n");
    var marks = withText(module, "_checkAnswers", given).split("\n");
    var turnRight = 0;
    questions.forEach(function (q, i) {
      var mark = (marks[i] || "0\t\tno answer\t").split("\t"), correct = mark[0] === "1";
      if (correct) turnRight++;
      var feedback = q.querySelector(".feedback");
      feedback.className = "feedback " + (correct ? "right" : "wrong");
      var why = mark[3] ? mark[3].charAt(0).toUpperCase() + mark[3].slice(1) + "." : "";
      feedback.textContent = (correct ? "Right. " : "Not quite: the answer is " + mark[2] + ". ") + why;
      q.disabled = true;
    });
    form.querySelector("button[type=submit]").disabled = true;
    // The focus was on a control now disabled: it goes to the turn's score,
    // beside the button.
    var turnScore = form.querySelector(".turn-score");
    turnScore.textContent = turnRight + " of " + questions.length + " right; watch the turn's steps.";
    turnScore.tabIndex = -1;
    turnScore.focus();
    var score = scoreOf();
    $("score").textContent = score.right + " of " + score.asked + " right";
    replayWanted = unwatched ? null : awaiting;
    reveal();
    if (unwatched) tell("turnwatched");
  }
  // Once the answered turn is drawn, the stage plays it from its first
  // step, instead of moving on to the newest. Returns whether it started.
  function replayIfWanted() {
    var section = replayWanted && drawnElement(replayWanted);
    if (!section || !section.querySelector("figure.step") || !window.lessonStage) return false;
    replayWanted = null;
    window.lessonStage.replay(section.id, function () { tell("turnwatched"); });
    return true;
  }

  // Leaving the mode, the questions waiting go, and what waited shows.
  document.addEventListener("modechange", function (event) {
    if (event.detail.left !== "predict") return;
    reveal();
    $("questions").textContent = "";
  });
  // What is typed with the focus on the marks, not in a question, is the
  // next line's: it goes into the field, while the turn replays too.
  $("questions").addEventListener("keydown", function (event) {
    if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target.matches("input") || $("line").disabled) return;
    event.stopPropagation();
    $("line").focus();
  });
  // Enter moves on to the next question; on the last, it checks them all.
  $("questions").addEventListener("keydown", function (event) {
    if (event.key !== "Enter" || !event.target.matches("input")) return;
    event.preventDefault();
    var fieldset = event.target.closest("fieldset"), form = event.target.form;
    var inputs = [].slice.call(fieldset.querySelectorAll("input"));
    var next = inputs[inputs.indexOf(event.target) + 1];
    var following = fieldset.nextElementSibling;
    if (!next && following && following.matches("fieldset")) next = following.querySelector("input");
    if (next) next.focus();
    else form.requestSubmit();
  });
  $("questions").addEventListener("submit", function (event) {
    event.preventDefault();
    check(event.target);
  });
  return {
    ask: ask, forget: forget, waitingControl: waitingControl, replayIfWanted: replayIfWanted,
    awaiting: function () { return awaiting !== null; },
    // Answers the questions waiting with givens, in their order, as given
    // before (a learner come back to a course site's assignment), and marks
    // them without playing the turn.
    answerAgain: function (givens) {
      var form = $("questions").querySelector("form:not([data-checked])");
      if (!form) return;
      [].forEach.call(form.querySelectorAll("fieldset.question"), function (q, i) {
        fillIn(q, givens[i] || "");
      });
      check(form, true);
    },
    // What was answered, and the score, for the answers file.
    answers: answersOf,
    score: scoreOf
  };
})();
