// SPDX-License-Identifier: MIT
// Examples, undo and replay: a session typed line by line, paced so that a
// learner can follow it, or at once.
var Examples = (function () {
  var pacing = 0, field = $("line");
  document.addEventListener("sessionstart", function () { clearTimeout(pacing); });
  // Starts a session that types input, paced or at once.
  function play(input, paced) {
    Dialogue.start();
    var rest = input.split("\n");
    if (rest[rest.length - 1] === "") rest.pop();
    var session = Dialogue.session();
    function next() {
      if (session !== Dialogue.session() || !rest.length || field.disabled) return;
      Dialogue.typeLine(rest.shift());
      pacing = setTimeout(next, 900);
    }
    // The count is checked by the C++.
    session.ready.then(function () {
      if (session !== Dialogue.session()) return;
      if (paced) next(); else Dialogue.typeAhead(rest);
    });
  }
  // An example starts when chosen: Enter on the list, or Play. Moving
  // through the list only says what the example shows.
  function chosen() { return $("examples").selectedOptions[0]; }
  $("examples").addEventListener("change", function () {
    $("about-example").textContent = chosen().dataset.about || "";
  });
  $("examples").addEventListener("keydown", function (event) {
    if (event.key !== "Enter") return;
    event.preventDefault();
    playChosen();
  });
  $("example-play").addEventListener("click", playChosen);
  function playChosen() {
    var option = chosen();
    if (!option.value && !option.dataset.input && !option.dataset.random) return;
    $("seed").textContent = "";
    $("about-example").textContent = option.dataset.about || "";
    Dialogue.session().ready.then(function (module) {
      if (option.dataset.random) {
        var seed = Math.floor(Math.random() * 1000000);
        option.dataset.input = module.UTF8ToString(module._randomSession(
            Number(option.dataset.random), seed));
        $("seed").textContent = "seed " + seed;
      }
      play(option.dataset.input, !$("at-once").checked);
      field.focus();
    });
  }
  $("restart").addEventListener("click", function () {
    Assignment.leave(function () {
      // The input a link gave is not typed again.
      if (location.hash) history.replaceState(null, "", location.pathname + location.search);
      $("examples").selectedIndex = 0;
      $("about-example").textContent = $("seed").textContent = "";
      Dialogue.start();
      field.focus();
    });
  });

  // The pairs the dialogue read from the lines typed, as it reads them: the
  // count, then two node numbers a turn wherever the lines break, a token
  // it rejects taking the rest of its line with it, until one group is
  // left. Each pair is its two tokens, each {line, start, end} in lines.
  function pairsRead() {
    var tokens = [];
    Dialogue.typedLines().forEach(function (text, i) {
      Tokens.of(text).forEach(function (token) { token.line = i; tokens.push(token); });
    });
    var number = function (token) { return Tokens.number(token.text); };
    var count = tokens.length ? number(tokens[0]) : NaN;
    if (!(count >= 2 && count <= 2147483647)) return [];
    // Which groups the pairs merge, to know when the dialogue stops reading.
    var parent = new Map(), groups = count, pairs = [], at = 1;
    function root(node) {
      while (parent.has(node)) node = parent.get(node);
      return node;
    }
    function node(token) {
      var value = number(token);
      if (value >= 0 && value < count) return true;
      while (at < tokens.length && tokens[at].line === token.line) at++;
      return false;
    }
    while (groups > 1 && at + 1 < tokens.length) {
      var first = tokens[at++];
      if (!node(first)) continue;
      var second = tokens[at++];
      if (!node(second)) continue;
      pairs.push([first, second]);
      var a = root(number(first)), b = root(number(second));
      if (a !== b) { parent.set(b, a); groups--; }
    }
    return pairs;
  }
  // Undo is offered once two numbers follow the count: the lines are read
  // once each, up to there, not again at every line, which a long session
  // would pay for.
  var counted = { lines: 0, words: 0 };
  document.addEventListener("sessionstart", function () { counted = { lines: 0, words: 0 }; });
  document.addEventListener("typed", function () {
    while (counted.words < 3 && counted.lines < Dialogue.typedCount())
      counted.words += Tokens.of(Dialogue.typedLine(counted.lines++)).length;
    $("undo").disabled = counted.words < 3 || Assignment.running();  // its pairs are set
  });
  // Undo takes back the last pair read: its two numbers leave the lines
  // they stand on, a line left blank goes, and the rest is typed again.
  $("undo").addEventListener("click", function () {
    var pairs = pairsRead();
    if (!pairs.length) return;
    var kept = Dialogue.typedLines(), emptied = {};
    pairs[pairs.length - 1].slice().reverse().forEach(function (t) {
      kept[t.line] = kept[t.line].slice(0, t.start) + kept[t.line].slice(t.end);
      if (!Tokens.of(kept[t.line]).length) emptied[t.line] = true;
    });
    kept = kept.filter(function (l, i) { return !emptied[i]; });
    play(kept.map(function (l) { return l + "\n"; }).join(""), false);
    field.focus();
  });
  return { play: play };
})();
