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
    if (paced) pacing = setTimeout(next, 900); else next();
  }
  current.ready.then(next);  // the count is checked by the C++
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
// The last line that holds a pair: two tokens after the count.
function lastPairLine() {
  for (var i = lines.length - 1; i >= 1; i--)
    if (/^[ \t\r\v\f]*\S+[ \t\r\v\f]+\S+[ \t\r\v\f]*$/.test(lines[i])) return i;
  return -1;
}
function updateUndo() { $("undo").disabled = lastPairLine() < 0; }
$("undo").addEventListener("click", function () {
  var at = lastPairLine();
  if (at < 0) return;
  var kept = lines.slice(0, at).concat(lines.slice(at + 1));
  play(kept.map(function (l) { return l + "\n"; }).join(""), false);
  line.focus();
});
