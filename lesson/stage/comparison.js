// SPDX-License-Identifier: MIT
// The other rules: each pairing's forest in the comparison, drawn small
// from its data-parents.
var Comparison = (function () {
  function drawFigure(figure) {
    figure.dataset.drawn = "1";
    // Its trees wrap to the figure's width; a tree wider than that scrolls
    // in the figure, which the keyboard can then scroll too.
    var parents = numbers(figure.dataset.parents), r = Layout.radius();
    var room = Math.max(8 * r, (figure.clientWidth || 240) - 4 * r);
    var layout = Layout.wrapped(parents, room);
    // (A card is 15rem wide at least, as the style sheet's grid says.)
    var narrowest = 15 * parseFloat(getComputedStyle(document.documentElement).fontSize) - 4 * r;
    if (layout.width > Math.min(room, narrowest)) figure.tabIndex = 0;
    // At its own size, so that its numbers stay legible; a wide one scrolls.
    var drawing = make("svg", null, { viewBox: "0 0 " + layout.width.toFixed(0) + " " +
                                      layout.height.toFixed(0), width: layout.width.toFixed(0),
                                      height: layout.height.toFixed(0), "aria-hidden": "true" });
    parents.forEach(function (p, n) {
      if (p === n) return;
      var line = make("line", drawing, { "data-from": n });
      placeLine(line, [layout.x[n], layout.y[n]], [layout.x[p], layout.y[p]], r);
    });
    parents.forEach(function (p, n) {
      var g = make("g", drawing, { "class": "node", "data-node": n, "data-parent": p,
                                   transform: "translate(" + Math.round(layout.x[n]) + " " +
                                              Math.round(layout.y[n]) + ")" });
      make("circle", g, p === n ? { "class": "root" } : {});
      make("text", g).textContent = n;
    });
    figure.insertBefore(drawing, figure.firstChild);
  }
  // Draws every pairing under root not drawn yet.
  function draw(root) {
    [].forEach.call(root.querySelectorAll("figure.variant:not([data-drawn])"), drawFigure);
  }
  return { draw: draw };
})();
