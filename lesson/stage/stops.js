// SPDX-License-Identifier: MIT
// Stops: the places the stage can stand, every turn's listed forest, its
// steps and the final forests, read from the report below the stage,
// whose drawings say each step's parents and marks, so that the page
// carries nothing twice.
var Stops = (function () {
  function collect() {
    return [].slice.call(document.querySelectorAll("section.turn, figure.step, section.final"));
  }
  function links(drawing, selector) {
    return [].map.call(drawing.querySelectorAll(selector), function (line) {
      return [+line.dataset.from, +line.dataset.to];
    });
  }
  // What the stage shows at stop: the parents of every node (the forest as
  // listed, then the parents each step's drawing gives the nodes it draws,
  // up to the stop), its words and its marks.
  function stateOf(stop) {
    var section = stop.closest("section.turn, section.final");
    var listed = section.querySelector(":scope > svg[data-turn]");
    var parents = [];
    if (listed) {
      [].forEach.call(listed.querySelectorAll("g[data-node]"), function (g) {
        parents[+g.dataset.node] = +g.dataset.parent;
      });
    }
    var steps = [].slice.call(section.querySelectorAll("figure.step"));
    var at = stop.matches("figure.step") ? steps.indexOf(stop) + 1 : 0;
    var drawing = listed;
    for (var s = 0; s < at; ++s) {
      drawing = steps[s].querySelector("svg");
      [].forEach.call(drawing.querySelectorAll("g[data-node]"), function (g) {
        parents[+g.dataset.node] = +g.dataset.parent;
      });
    }
    var heading = section.querySelector("h2");
    var caption = at ? stop.querySelector("figcaption").textContent
        : listed ? (section.matches(".final") ? "The final forest: " : "The forest as listed: ") +
                   listed.getAttribute("aria-label")
        : "The session had no nodes.";
    return {
      id: stop.id, turn: listed ? +listed.dataset.turn : 0, step: at, parents: parents,
      kind: at ? drawing.dataset.kind : "",
      final: section.matches(".final"),
      title: heading ? heading.textContent : "",
      caption: caption,
      pair: numbers(section.dataset.pair),
      path: drawing ? numbers(drawing.dataset.path) : [],
      compressed: drawing ? links(drawing, "line.compressed") : [],
      was: drawing ? links(drawing, "line.was") : [],
      merged: drawing ? links(drawing, "line.merged") : []
    };
  }
  // The index in stops of the stop element is, or of the first one in or
  // after it, such as a session's heading's; -1 if none.
  function atOrAfter(stops, element) {
    var i = stops.indexOf(element);
    if (i >= 0) return i;
    for (var j = 0; j < stops.length; ++j) {
      if (element.contains(stops[j]) ||
          element.compareDocumentPosition(stops[j]) & Node.DOCUMENT_POSITION_FOLLOWING) return j;
    }
    return -1;
  }
  // The index of the last stop of the session element (its comparison or
  // chart) is in.
  function lastOfSession(stops, element) {
    var session = element.closest("section.variants, figure.cost-figure");
    var last = -1;
    stops.forEach(function (stop, i) {
      if (stop.compareDocumentPosition(session) & Node.DOCUMENT_POSITION_FOLLOWING) last = i;
    });
    return last;
  }
  return { collect: collect, stateOf: stateOf, atOrAfter: atOrAfter, lastOfSession: lastOfSession };
})();
