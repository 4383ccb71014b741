// SPDX-License-Identifier: MIT
// Doing it yourself: with the mode on (#do-toggle, or &do=1 in a link),
// each pair waits while the learner carries out the turn's moves on the
// stage: each find's walk a parent at a time, then "this is the root",
// its compression, a node and then its new parent, then confirm (or
// none), and the union. The C++ judges every move as it is made, and
// names the misconception behind a wrong one; the page holds no answer
// before. The stage draws each move, the class's, once it is made, and
// the code panel lights its line. With "Do the check too" the check's two
// finds are moves too. Once the moves are done the stage plays the turn,
// its check's two finds with it. Like predicting, it says
// "questionsasked" while a turn waits and "questionsrevealed" once it no
// longer does, so that the dialogue's output waits with it, and
// "turnwatched" once it has played. The mode is Mode's.
var Doing = (function () {
  var module = null, asked = null, section = null, replayWanted = null;
  var sessions = 0;  // counts the sessions started
  var seen = {};  // misconception name -> {count, words, section}
  var begun = 0;  // the session's turns begun, as the tutor numbers them
  var prompt = $("do-prompt"), feedback = $("do-feedback");
  var buttons = { root: $("do-root"), confirm: $("do-confirm"), none: $("do-none"), same: $("do-same") };
  var keys = { r: "root", c: "confirm", n: "none", g: "same" };  // each shown on its button
  function tell(name) { document.dispatchEvent(new CustomEvent(name)); }
  function nodes() { return [].slice.call(document.querySelectorAll("#stage g[data-node]")); }
  function say(text) { $("do-said").textContent = text; }

  // The moves' panel shows while doing; leaving the mode, the turn plays.
  document.addEventListener("modechange", function () {
    $("doing").hidden = !Mode.is("do");
    if (!Mode.is("do")) finish();
  });
  // The stage's nodes take the focus while a move waits, and only then.
  function arm(armed) {
    // The stage is a picture, but a group of nodes to pick while a move
    // waits.
    var stage = $("stage"), svg = document.querySelector("#stage svg");
    if (stage) stage.setAttribute("role", armed ? "group" : "img");
    if (svg) {
      if (armed) svg.removeAttribute("aria-hidden");
      else svg.setAttribute("aria-hidden", "true");
      if (armed) svg.setAttribute("role", "group");
      else svg.removeAttribute("role");
      if (armed) svg.setAttribute("aria-label", "The forest: pick a node");
    }
    nodes().forEach(function (g) {
      if (armed) {
        g.setAttribute("tabindex", "-1");
        g.setAttribute("role", "button");
        g.setAttribute("aria-label", "node " + g.dataset.node);
      } else {
        ["tabindex", "role", "aria-label"].forEach(function (a) { g.removeAttribute(a); });
      }
      g.classList.toggle("do-current", armed && asked && g.dataset.node === asked.node);
    });
    var list = nodes(), focusable = list.filter(function (g) { return g.classList.contains("do-current"); })[0] || list[0];
    if (armed && focusable) focusable.setAttribute("tabindex", "0");
    if (armed) showMoves();
  }
  // The panel's end, the last verdict, the move asked and its buttons, is
  // in view: the panel scrolls there where it is short of room, and on a
  // narrow screen, where the stage stands below it, the page scrolls to
  // show the stage whole with the panel's end above it.
  function showMoves() {
    var stage = $("stage"), panel = $("doing");
    panel.scrollTop = panel.scrollHeight;
    if (stage && stage.getBoundingClientRect().top > panel.getBoundingClientRect().bottom)
      stage.scrollIntoView({ block: "end" });
  }
  function readAsked() {
    var parts = module.UTF8ToString(module._doAsked()).split("\t");
    asked = { action: parts[0], node: parts[1], prompt: parts.slice(2).join("\t") };
    prompt.dataset.action = asked.action;
    prompt.textContent = asked.prompt;
  }
  // The turn whose pair was just read waits for its moves.
  function begin(engine) {
    module = engine;
    var live = $("drawings").querySelector(".live > section");
    section = live ? live.id : null;
    module._doBegin($("do-check").checked ? 1 : 0);
    begun++;
    nodes().forEach(function (g) { g.classList.remove("do-wrong", "do-made"); });
    readAsked();
    startDrawing();
    tell("questionsasked");
    requestAnimationFrame(function () { arm(true); });
  }
  // The turn's moves are done, or the mode is left: the turn plays.
  function finish() {
    if (!asked) return;
    var wasWaiting = asked.action !== "check", on = Mode.is("do");
    if (!on) prompt.textContent = "";  // the mode was left
    asked = null;
    arm(false);
    $("doing").scrollTop = 0;  // between turns, the panel shows the misconceptions seen
    replayWanted = on && section;
    tell("questionsrevealed");
    if (!on && wasWaiting) tell("turnwatched");
    var session = Dialogue.session();
    if (session) session.resume();
  }
  function words(move) {
    if (move === "root") return "\u201cthis is the root\u201d";
    if (move === "confirm") return "confirm";
    if (move === "none") return "none";
    if (move === "same") return "\u201calready one group\u201d";
    return "node " + move.slice(5);
  }
  function move(given) {
    if (!asked || asked.action === "check") return;
    var before = { action: asked.action, node: +asked.node, parents: parents() };
    var lines = withText(module, "_doMove", given).split("\n");
    if (!lines[0]) return;
    var verdict = lines[0].split("\t"), isRight = verdict[0] === "right";
    drawMove(before, verdict[1]);
    var named = lines.slice(1).map(function (l) { return l.split("\t"); });
    feedback.dataset.verdict = verdict[0];
    if (verdict[3]) feedback.dataset.misconception = verdict[3];
    else delete feedback.dataset.misconception;
    feedback.textContent = "";
    var text = isRight ? "Right: " + words(given) + ". " + verdict[2]
                       : "Not quite: you gave " + words(given) + "; the class's move is " +
                         words(verdict[1]) + ". " + verdict[2];
    feedback.appendChild(document.createTextNode(text));
    named.forEach(function (m) {
      // A wrong rule that the comparison draws is named with a link to it;
      // a slip is named alone.
      if (!m[2]) {
        feedback.appendChild(document.createTextNode(" That is a common slip: " + m[1] + "."));
      } else {
        feedback.appendChild(document.createTextNode(" That is a wrong rule, " + m[2] + ": " + m[1] + " ("));
        var link = document.createElement("a");
        link.href = "#variants-home";
        link.textContent = "the other rules";
        feedback.appendChild(link);
        feedback.appendChild(document.createTextNode(")."));
      }
      var entry = seen[m[0]] || (seen[m[0]] = { count: 0, words: m[1] });
      entry.count++;
      entry.section = section;  // the newest turn, which the page keeps longest
    });
    markOnStage(given, verdict[1], isRight);
    var score = scoreOf();
    $("do-score").textContent = score.right + " of " + score.made + " moves right";
    summarize();
    readAsked();
    say(feedback.textContent + " " + prompt.textContent);
    if (asked.action === "check") finish();
    else arm(true);
  }
  // The right move, and a wrong pick beside it, marked on the stage.
  function markOnStage(given, classMove, isRight) {
    nodes().forEach(function (g) { g.classList.remove("do-wrong", "do-made"); });
    var node = function (m) { return document.querySelector("#stage g[data-node=\"" + m.slice(5) + "\"]"); };
    if (classMove.indexOf("pick ") === 0 && node(classMove)) node(classMove).classList.add("do-made");
    if (!isRight && given.indexOf("pick ") === 0 && node(given)) node(given).classList.add("do-wrong");
  }
  // The stage draws each move as the class makes it: the link walked and
  // the node reached, a node's new link with its old one faint, the root
  // hung under the other; the code panel lights the line that made it.
  var walk = [], starts = [];  // the walk of the find under way; each find's first node
  function parents() { return module.UTF8ToString(module._doParents()).split(" ").map(Number); }
  function startDrawing() { walk = []; starts = []; }
  function drawMove(was, classMove) {
    if (!window.lessonStage || !window.lessonStage.showMove) return;
    var picked = classMove.indexOf("pick ") === 0 ? +classMove.slice(5) : -1;
    var state = { parents: parents(), pair: [], path: [], compressed: [], was: [], merged: [] };
    var code = { roles: ["find"], decides: "", locals: "" };
    if (was.action === "walk") {
      if (walk[walk.length - 1] !== was.node) starts.push((walk = [was.node])[0]);
      if (picked >= 0) walk.push(picked);
      state.path = walk.slice();
      code.roles.push(picked >= 0 ? "walk" : "return-root");
      code.decides = picked >= 0 ? "" : "return-root";
      if (picked < 0) walk = [];
    } else if (was.action === "compress") {
      if (was.node < 0) return;  // the node to re-point is picked, not yet moved
      state.compressed = [[was.node, picked]];
      state.was = [[was.node, was.parents[was.node]]];
      code = { roles: ["find", "walk", "compress"], decides: "compress", locals: "" };
    } else {
      // The code panel lights the union's branch as at the union's stop.
      state.kind = picked >= 0 ? "union" : "same";
      state.pair = starts.slice(0, 2);
      if (picked >= 0) state.merged = [[picked, state.parents[picked]]];
      code = null;
    }
    window.lessonStage.showMove(state, code, was.parents);
  }
  // The moves made and the score, as the C++ that judged them keeps them.
  function recorded(name) {
    var text = module ? module.UTF8ToString(module[name]()) : "";
    return text.split("\n").filter(Boolean).map(function (line) { return line.split("\t"); });
  }
  function movesOf() {
    return recorded("_movesMade").map(function (m) { return [+m[0], m[1]]; });
  }
  function scoreOf() {
    var score = recorded("_movesScore")[0] || [0, 0];
    return { right: +score[0], made: +score[1] };
  }
  function summarize() {
    var box = $("do-summary"), names = Object.keys(seen);
    box.textContent = "";
    if (!names.length) return;
    box.appendChild(document.createTextNode("Misconceptions seen:"));
    var list = document.createElement("ul");
    names.forEach(function (name) {
      var item = document.createElement("li"), entry = seen[name];
      item.dataset.misconception = name;
      item.textContent = entry.words + ", " + entry.count + (entry.count === 1 ? " time" : " times");
      if (entry.section && drawnElement(entry.section)) {  // a turn the page still shows
        var link = document.createElement("a");
        link.href = "#" + entry.section;
        link.textContent = "a turn where it happened";
        item.appendChild(document.createTextNode(" ("));
        item.appendChild(link);
        item.appendChild(document.createTextNode(")"));
      }
      list.appendChild(item);
    });
    box.appendChild(list);
  }

  // A gesture is one move: the second and third clicks of a double or
  // triple click, a held key's auto-repeat, and a move made before the one
  // before it has its verdict drawn, make none. #doing is busy meanwhile.
  var undrawn = false;
  function moveOnce(given, event) {
    if (event.detail > 1 || event.repeat || undrawn) return;
    undrawn = true;
    $("doing").setAttribute("aria-busy", "true");
    requestAnimationFrame(function () {
      undrawn = false;
      $("doing").removeAttribute("aria-busy");
    });
    move(given);
  }
  Object.keys(buttons).forEach(function (name) {
    buttons[name].addEventListener("click", function (event) { moveOnce(name, event); });
  });
  document.addEventListener("click", function (event) {
    var g = event.target.closest && event.target.closest("#stage g[data-node]");
    if (g && asked && asked.action !== "check") moveOnce("pick " + g.dataset.node, event);
    // The panel grows with the verdict, which moves what is under the
    // pointer: a double click's second click there ticks nothing.
    else if (event.detail > 1 && event.target.closest && event.target.closest("#doing"))
      event.preventDefault();
  });
  // On the stage's nodes, the arrows move between them and Enter or Space
  // picks one; elsewhere, a button's key presses it. Enter or Space held on
  // a button of the moves presses it once.
  document.addEventListener("keydown", function (event) {
    if (!asked || asked.action === "check" || event.altKey || event.ctrlKey || event.metaKey) return;
    var target = event.target.closest ? event.target : document.body;
    var g = target.closest("#stage g[data-node]");
    if (!g && target.closest("input, textarea, select")) return;
    var by = g && { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    var presses = event.key === "Enter" || event.key === " ";
    if (by) {
      var list = nodes(), next = list[(list.indexOf(g) + by + list.length) % list.length];
      list.forEach(function (n) { n.setAttribute("tabindex", n === next ? "0" : "-1"); });
      next.focus();
    } else if (g && presses) {
      moveOnce("pick " + g.dataset.node, event);
    } else if (keys[event.key]) {
      moveOnce(keys[event.key], event);
    } else if (!(presses && event.repeat && target.closest("#doing button"))) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }, true);
  document.addEventListener("sessionstart", function () {
    sessions++;
    asked = section = replayWanted = module = null;  // the record is the session's
    seen = {};
    begun = 0;
    $("do-score").textContent = feedback.textContent = prompt.textContent = "";
    delete feedback.dataset.verdict;
    delete feedback.dataset.misconception;
    summarize();
  });
  return {
    begin: begin,
    // Doing alone, asked and set, as Mode's.
    on: function () { return Mode.is("do"); },
    setOn: function (value) { if (value) Mode.set("do"); else if (Mode.is("do")) Mode.set("watch"); },
    awaiting: function () { return asked !== null && asked.action !== "check"; },
    // For an assignment's answers file: the moves made, a turn's number
    // (from 1) and the move as the C++ read it, and the score.
    moves: movesOf,
    score: scoreOf,
    // The moves of the turn waiting, of moves ([turn, move] as moves()
    // gives them), made again as the learner made them, for a course
    // site's learner who comes back; returns those of later turns.
    moveAgain: function (moves) {
      moves.forEach(function (m) { if (m[0] === begun && asked && asked.action !== "check") move(m[1]); });
      return moves.filter(function (m) { return m[0] > begun; });
    },
    // The node a move waits on, where the focus goes.
    waitingControl: function () {
      if (!asked || asked.action === "check") return null;
      arm(true);
      return document.querySelector("#stage g[data-node][tabindex=\"0\"]");
    },
    // Once the turn done is drawn, the stage plays it from its first step.
    replayIfWanted: function () {
      var id = replayWanted, done = drawnElement(id || "");
      if (!done || !done.querySelector("figure.step") || !window.lessonStage) return false;
      replayWanted = null;
      // A replay that ends once another session, or another turn's moves,
      // have begun says nothing: the focus stays where the moves want it.
      var of = sessions;
      window.lessonStage.replay(id, function () {
        if (of === sessions && !(asked && asked.action !== "check")) tell("turnwatched");
      });
      return true;
    }
  };
})();
