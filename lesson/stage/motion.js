// SPDX-License-Identifier: MIT
// Motion: the forest's nodes moved from where they stood to their new
// places, eased, over a given time: a re-pointed link swings from its old
// parent to its new one, a merged root moves under its winner.
var Motion = (function () {
  var frameId = 0;
  function cancel() {
    cancelAnimationFrame(frameId);
    frameId = 0;
  }
  // Moves forest to the places of to ({parents, x, y, view}) from those of
  // from (the same, or null to go there at once) over seconds.
  function run(forest, from, to, seconds) {
    cancel();
    var radius = Layout.radius(), parents = to.parents;
    function place(progress) {
      var at = function (n) {
        var x = to.x[n], y = to.y[n];
        if (!from || from.x[n] === undefined) return [x, y];
        return [from.x[n] + (x - from.x[n]) * progress, from.y[n] + (y - from.y[n]) * progress];
      };
      var view = !from ? to.view : from.view.map(function (a, k) { return a + (to.view[k] - a) * progress; });
      forest.svg.setAttribute("viewBox", view.map(function (a) { return a.toFixed(1); }).join(" "));
      parents.forEach(function (p, n) {
        var here = at(n);
        forest.node(n).setAttribute("transform",
                                    "translate(" + Math.round(here[0]) + " " + Math.round(here[1]) + ")");
        if (p === n) return;
        var target = at(p), before = from ? from.parents[n] : undefined;
        // A link that changed its target swings from the old one.
        if (before !== undefined && before !== p && before !== n) {
          var old = at(before);
          target = [old[0] + (target[0] - old[0]) * progress, old[1] + (target[1] - old[1]) * progress];
        }
        placeLine(forest.link(n), here, target, radius);
      });
      forest.ghosts().forEach(function (ghost) {
        placeLine(ghost, at(+ghost.dataset.from), at(+ghost.dataset.to), radius);
      });
    }
    if (!from || !seconds) return place(1);
    var start = performance.now();
    place(0);
    frameId = requestAnimationFrame(function next(now) {
      var time = Math.min(1, (now - start) / (seconds * 1000));
      place(time < 1 ? 0.5 - Math.cos(Math.PI * time) / 2 : 1);
      frameId = time < 1 ? requestAnimationFrame(next) : 0;
    });
  }
  return { run: run, cancel: cancel };
})();
