// SPDX-License-Identifier: MIT
// Course sites: a page that unionfind-draw --scorm packaged holds its
// assignment in <meta name="unionfind-assignment">, and runs it when it
// opens. Served by a course site, it finds the site's SCORM run-time the
// standard way (API for 1.2, API_1484_11 for 2004, up the parent frames,
// then the opener's) and reports to it: the learner's name, the score as it
// grows, graded by the same C++ as unionfind-draw --grade, the status, and
// the answers so far in the suspend data, so that a learner who leaves and
// comes back resumes. An assignment done by moves (&do=1 in the meta) is
// reported the same way, its moves right out of all its moves, and keeps
// its moves. Without a run-time it runs as from a link.
var CourseSite = (function () {
  var meta = document.querySelector("meta[name=unionfind-assignment]");
  if (!meta) return { packaged: false };
  var keys = new Map();
  meta.content.split("&").forEach(function (part) {
    var at = part.indexOf("=");
    keys.set(part.slice(0, at + 1), part.slice(at + 1));
  });
  var v2004 = keys.get("scorm=") === "2004", pass = +keys.get("pass=");
  var byMoves = keys.get("do=") === "1";
  var cmi = v2004 ?
      { init: "Initialize", get: "GetValue", set: "SetValue", commit: "Commit", finish: "Terminate",
        name: "cmi.learner_name", score: "cmi.score.", exit: "cmi.exit" } :
      { init: "LMSInitialize", get: "LMSGetValue", set: "LMSSetValue", commit: "LMSCommit",
        finish: "LMSFinish", name: "cmi.core.student_name", score: "cmi.core.score.",
        exit: "cmi.core.exit" };
  var api = null, finished = false, complete = false, reported = "";
  var resumed = new Map();  // turn: its answers as given before
  var movesResumed = [];    // by moves: [turn, move] as made before

  function apiIn(win) {
    var name = v2004 ? "API_1484_11" : "API";
    for (var depth = 0; win && depth < 8; depth++) {
      try {
        if (win[name]) return win[name];
      } catch (e) {
        return null;  // a frame of another site: the run-time is not above it
      }
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }
  // A call of the run-time's, which a site's may throw from: its answer as
  // a string, "" where it threw.
  function call(name, a, b) {
    try {
      var answer = api[name](a, b);
      return answer === undefined || answer === null ? "" : String(answer);
    } catch (e) {
      return "";
    }
  }
  function set(element, value) { return call(cmi.set, element, String(value)) === "true"; }
  // A value the site keeps: "" where it has none, or answers "false", as a
  // run-time does for an element it cannot give.
  function get(element) {
    var value = call(cmi.get, element);
    return value === "false" ? "" : value;
  }

  // The suspend data: the answers given, a turn at a time, "1;TURN:GIVEN|
  // GIVEN~TURN:…", the separators escaped in what was typed.
  // No right answer is longer than 16 nodes' parents, 47 characters; a
  // longer one is kept as "?", as wrong as it was, so that 40 turns fit in
  // the 4,096 characters SCORM 1.2 holds.
  function escaped(text) {
    return text.length > 64 ? "?" : text.replace(/[%|~:;]/g, encodeURIComponent);
  }
  // "TURN:…~TURN:…" of what was given, [turn, …] each, a turn's put by
  // code and joined by between.
  function byTurn(given, code, between) {
    var turns = [];
    given.forEach(function (g) {
      var last = turns[turns.length - 1];
      if (!last || last.turn !== g[0]) turns.push(last = { turn: g[0], codes: [] });
      last.codes.push(code(g));
    });
    return turns.map(function (t) { return t.turn + ":" + t.codes.join(between); }).join("~");
  }
  // Done by moves, the moves made, "d1;TURN:MOVES~TURN:…", a character a
  // move: a node picked by its number in base 36 (16 nodes' are 0 to f),
  // the buttons by R, C, N and S.
  var buttons = { root: "R", confirm: "C", none: "N", same: "S" }, named = {};
  Object.keys(buttons).forEach(function (b) { named[buttons[b]] = b; });
  function suspendData() {
    if (byMoves) {
      return "d1;" + byTurn(Doing.moves(), function (m) {
        return buttons[m[1]] || (+m[1].slice(5)).toString(36);
      }, "");
    }
    return "1;" + byTurn(Predict.answers(), function (a) { return escaped(a[2]); }, "|");
  }
  function readMovesData(text) {
    var read = [];
    if (!/^d1;[1-9][0-9]{0,3}:[0-9a-zRCNS]*(~[1-9][0-9]{0,3}:[0-9a-zRCNS]*)*$/.test(text)) return;
    var parts = text.slice(3).split("~"), last = 0;
    for (var i = 0; i < parts.length; i++) {
      var turn = +parts[i].slice(0, parts[i].indexOf(":"));
      if (turn <= last) return;  // each turn once, in order
      last = turn;
      parts[i].slice(parts[i].indexOf(":") + 1).split("").forEach(function (c) {
        read.push([turn, named[c] || "pick " + parseInt(c, 36)]);
      });
    }
    movesResumed = read;
  }
  // Data in any other form, which this page never wrote, is passed over
  // whole: the assignment starts afresh.
  function readSuspendData(text) {
    if (byMoves) return readMovesData(text);
    if (!/^1;./.test(text)) return;
    var read = new Map();
    try {
      text.slice(2).split("~").forEach(function (part) {
        var turn = /^([1-9][0-9]{0,3}):/.exec(part);
        if (!turn || read.has(+turn[1])) throw new Error("not this page's suspend data");
        read.set(+turn[1], part.slice(turn[0].length).split("|").map(decodeURIComponent));
      });
    } catch (e) {
      return;
    }
    resumed = read;
  }

  // Reports the score so far, as --grade gives it for the answers file the
  // page would save, and the status: incomplete until every question is
  // answered, then completed, and passed or failed at the pass mark.
  function report() {
    var text = Assignment.answersText();
    if (!api || finished || !text) return;
    var grade = withText(Dialogue.session().module, "_gradeAnswersText", text).split("\t");
    if (grade.length !== 3 || grade.join() === reported) return;
    var right = +grade[0], answered = +grade[1], total = +grade[2];
    complete = answered === total;
    var passed = total > 0 && right * 100 >= pass * total;
    var values = [[cmi.score + "raw", right], [cmi.score + "min", 0], [cmi.score + "max", total]];
    if (v2004) {
      values.push(["cmi.score.scaled", total ? Math.round(right / total * 1e4) / 1e4 : 0],
                  ["cmi.completion_status", complete ? "completed" : "incomplete"],
                  ["cmi.success_status", complete ? (passed ? "passed" : "failed") : "unknown"]);
    } else {
      values.push(["cmi.core.lesson_status", complete ? (passed ? "passed" : "failed") : "incomplete"]);
    }
    values.push(["cmi.suspend_data", suspendData()]);
    // Every value is set, whichever the site refuses; the report counts as
    // made, not to be made again, only once the site took all of it.
    var taken = values.map(function (v) { return set(v[0], v[1]); }).every(Boolean);
    if (taken && call(cmi.commit, "") === "true") reported = grade.join();
  }
  function finish() {
    if (!api || finished) return;
    report();
    set(cmi.exit, complete ? (v2004 ? "normal" : "") : "suspend");
    call(cmi.commit, "");
    call(cmi.finish, "");
    finished = true;
  }

  var started = false;
  // Starting again ends the assignment: what was kept of it is made again
  // in no session that follows.
  document.addEventListener("sessionstart", function () {
    if (!started) return;
    resumed = new Map();
    movesResumed = [];
  });
  document.addEventListener("sessionready", function () {
    if (started) return;
    started = true;
    api = apiIn(window) || (window.opener && apiIn(window.opener));
    // A site's run-time that will not start, or throws, is no run-time:
    // the assignment runs as from a link, saved as a file.
    if (api && call(cmi.init, "") !== "true") api = null;
    if (api) {
      var name = $("learner-name");
      name.value = get(cmi.name);
      name.readOnly = name.value !== "";
      readSuspendData(get("cmi.suspend_data"));
    }
    Assignment.open(keys);
  });
  // A turn answered before leaving is answered again as it was, at once;
  // by moves, its moves are made again, once the stage waits for them.
  document.addEventListener("questionsasked", function () {
    if (byMoves) {
      // After the frame that arms the stage for the turn: made before it,
      // the moves would end the turn and that frame arm the stage again.
      if (movesResumed.length) {
        setTimeout(function () {
          requestAnimationFrame(function () { movesResumed = Doing.moveAgain(movesResumed); });
        });
      }
      return;
    }
    var form = $("questions").querySelector("form[data-section]");
    var turn = form && +(/(\d+)$/.exec(form.dataset.section) || [0, 0])[1];
    var givens = resumed.get(turn);
    if (!givens) return;
    resumed.delete(turn);
    setTimeout(function () { Predict.answerAgain(givens); });
  });
  document.addEventListener("questionsrevealed", report);
  window.addEventListener("pagehide", finish);
  return { packaged: true, finish: finish };
})();
