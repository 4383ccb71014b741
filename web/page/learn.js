// SPDX-License-Identifier: MIT
// Examples, undo and replay: a session typed line by line, paced so that a
// learner can follow it, or at once.
function play(input, paced) {
  startSession();
  var rest = input.split("\n");
  if (rest[rest.length - 1] === "") rest.pop();
  var id = session;
  function next() {
    if (id !== session || !rest.length || line.disabled) return;
    typeLine(rest.shift());
    pacing = setTimeout(next, 900);
  }
  // The count is checked by the C++.
  current.ready.then(function () {
    if (id !== session) return;
    if (paced) next(); else typeAhead(rest);
  });
}
$("examples").addEventListener("change", function () {
  var option = this.selectedOptions[0];
  if (!option.value && !option.dataset.input && !option.dataset.random) return;
  $("seed").textContent = "";
  $("about-example").textContent = option.dataset.about || "";
  current.ready.then(function (module) {
    if (option.dataset.random) {
      var seed = Math.floor(Math.random() * 1000000);
      option.dataset.input = module.UTF8ToString(module._randomSession(
          Number(option.dataset.random), seed));
      $("seed").textContent = "seed " + seed;
    }
    play(option.dataset.input, !$("at-once").checked);
    line.focus();
  });
});
// The lines typed, and what was typed without a newline before the input
// ended, as a last line.
function typedLines() { return unended ? lines.concat(unended) : lines.slice(); }
// The pairs the dialogue read from the lines typed, as it reads them: the
// count, then two node numbers a turn wherever the lines break, a token it
// rejects taking the rest of its line with it, until one group is left.
// Each pair is its two tokens, each {line, start, end} in lines.
function pairsRead() {
  var tokens = [];
  typedLines().forEach(function (text, i) {
    for (var found, word = /[^ \t\r\v\f]+/g; (found = word.exec(text));)
      tokens.push({ line: i, start: found.index, end: word.lastIndex, text: found[0] });
  });
  // A number as the dialogue reads it: an optional sign, then digits.
  function number(token) { return /^[+-]?[0-9]+$/.test(token.text) ? Number(token.text) : NaN; }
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
// Undo is offered once two numbers follow the count: found without reading
// the whole input again at every line, which a long session would pay for.
function updateUndo() {
  var words = 0, typed = typedLines();
  for (var i = 0; i < typed.length && words < 3; ++i)
    words += (typed[i].match(/[^ \t\r\v\f]+/g) || []).length;
  $("undo").disabled = words < 3;
}
// Undo takes back the last pair read: its two numbers leave the lines they
// stand on, a line left blank goes, and the rest is typed again.
$("undo").addEventListener("click", function () {
  var pairs = pairsRead();
  if (!pairs.length) return;
  var kept = typedLines(), emptied = {};
  pairs[pairs.length - 1].slice().reverse().forEach(function (t) {
    kept[t.line] = kept[t.line].slice(0, t.start) + kept[t.line].slice(t.end);
    if (!/[^ \t\r\v\f]/.test(kept[t.line])) emptied[t.line] = true;
  });
  kept = kept.filter(function (l, i) { return !emptied[i]; });
  play(kept.map(function (l) { return l + "\n"; }).join(""), false);
  line.focus();
});
