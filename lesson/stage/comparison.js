// SPDX-License-Identifier: MIT
// The other rules: each pairing's forest in the comparison, drawn small
// from its data-parents; and the comparison beside the stage (#compare),
// when asked for, after the turns the stop shown has seen. The lesson page
// makes it from what each turn did under every pairing (its data-rules)
// and the session's comparison below; the web edition gives its own.
var Comparison = (function () {
  function drawFigure(figure) {
    figure.dataset.drawn = "1";
    // Its trees wrap to the figure's width; a tree wider than that scrolls
    // in the figure, which the keyboard can then scroll too.
    var parents = numbers(figure.dataset.parents), radius = Layout.radius();
    var room = Math.max(8 * radius, (figure.clientWidth || 240) - 4 * radius);
    var layout = Layout.wrapped(parents, room);
    // (A card is 15rem wide at least, as the style sheet's grid says.)
    var narrowest = 15 * parseFloat(getComputedStyle(document.documentElement).fontSize) - 4 * radius;
    if (layout.width > Math.min(room, narrowest)) figure.tabIndex = 0;
    // At its own size, so that its numbers stay legible; a wide one scrolls.
    var drawing = make("svg", null, { viewBox: "0 0 " + layout.width.toFixed(0) + " " +
                                      layout.height.toFixed(0), width: layout.width.toFixed(0),
                                      height: layout.height.toFixed(0), "aria-hidden": "true" });
    parents.forEach(function (p, n) {
      if (p === n) return;
      var line = make("line", drawing, { "data-from": n });
      placeLine(line, [layout.x[n], layout.y[n]], [layout.x[p], layout.y[p]], radius);
    });
    parents.forEach(function (p, n) {
      var g = make("g", drawing, { "data-node": n, "data-parent": p,
                                   transform: "translate(" + Math.round(layout.x[n]) + " " +
                                              Math.round(layout.y[n]) + ")" });
      make("circle", g, p === n ? { "class": "root" } : {});
      make("text", g).textContent = n;
    });
    figure.insertBefore(drawing, figure.firstChild);
    // Laid out, a card may scroll for its code too.
    if (figure.clientWidth && figure.scrollWidth > figure.clientWidth + 1) figure.tabIndex = 0;
  }
  // Draws every pairing under root not drawn yet.
  function draw(root) {
    [].forEach.call(root.querySelectorAll("figure.variant:not([data-drawn])"), drawFigure);
  }

  // The web edition's comparison after turns, as HTML, or null.
  var source = null;
  // The comparison of the session whose comparison below is panel, after
  // turns of it, as a figure per pairing, cheapest first; null before its
  // first turn.
  function fromPage(panel, prefix, turns) {
    var figures = [].slice.call(panel.querySelectorAll("figure.variant"));
    var count = numbers(figures[0].dataset.parents).length, seen = 0;
    var played = figures.map(function () {
      var parents = [];
      for (var n = 0; n < count; ++n) parents.push(n);
      return { links: 0, height: 0, parents: parents };
    });
    [].forEach.call(document.querySelectorAll("section.turn[data-rules]"), function (turn) {
      var name = /^(session-\d+-)?turn-(\d+)$/.exec(turn.id);
      if (!name || (name[1] || "") !== prefix || +name[2] > turns) return;
      seen = +name[2];
      turn.dataset.rules.split(";").forEach(function (entry, i) {
        var values = numbers(entry), pairing = played[i];
        pairing.links = values[0];
        pairing.height = values[1];
        for (var k = 2; k + 1 < values.length; k += 2) pairing.parents[values[k]] = values[k + 1];
      });
    });
    if (!seen || count === 0) return null;
    var byIndex = figures.slice().sort(function (x, y) { return x.dataset.index - y.dataset.index; });
    var order = played.map(function (p, i) { return i; }).sort(function (x, y) {
      return played[x].links - played[y].links || x - y;
    });
    var cheapest = played[order[0]].links;
    var tallest = Math.max.apply(null, played.map(function (p) { return p.height; }));
    // Where others are as cheap or as tall, the card says they tie.
    var tied = function (key, value) {
      return played.filter(function (p) { return p[key] === value; }).length > 1 ? "tied for " : "";
    };
    var cheapestMark = " \u00b7 " + tied("links", cheapest) + "cheapest";
    var tallestMark = " \u00b7 " + tied("height", tallest) + "tallest";
    return order.map(function (i) {
      var pairing = played[i], figure = byIndex[i].cloneNode(true);
      var drawn = figure.querySelector("svg");
      if (drawn) drawn.remove();
      figure.removeAttribute("data-drawn");
      figure.removeAttribute("tabindex");
      var isCheapest = pairing.links === cheapest, isTallest = pairing.height === tallest && tallest > 0;
      figure.className = "variant" + (isCheapest ? " cheapest" : "") + (isTallest ? " tallest" : "");
      figure.dataset.links = pairing.links;
      figure.dataset.height = pairing.height;
      figure.dataset.parents = pairing.parents.join(" ");
      var caption = figure.querySelector("figcaption"), name = caption.querySelector("b");
      var isClass = figure.dataset.union === "size" && figure.dataset.find === "compress";
      caption.textContent = "";
      caption.append(name, (isClass ? " (the class)" : "") + ": " + pairing.links + (pairing.links === 1 ? " link" : " links") + ", height " +
                     pairing.height + (isCheapest ? cheapestMark : "") + (isTallest ? tallestMark : ""));
      return figure;
    });
  }
  // The turns of its session the stop of state has seen: a turn's steps
  // have played its pair once the union is drawn; its listed forest, only
  // the turns before it.
  function turnsSeen(state) { return state.final ? 1 << 30 : state.step >= 3 ? state.turn : state.turn - 1; }
  // Shows the comparison beside the stage at stop, whose state is state.
  function showAt(stop, state) {
    var pane = $("compare");
    if (!pane || pane.hidden) return;
    var turns = turnsSeen(state), prefix = /^(session-\d+-)?/.exec(stop.id)[0];
    // Drawn again at another width, where a card may come to scroll.
    var key = prefix + turns + "@" + pane.clientWidth;
    if (pane.dataset.shown === key) return;
    pane.dataset.shown = key;
    var body = $("compare-body"), panel = document.getElementById(prefix + "variants");
    body.textContent = "";
    var figures = source ? null : panel && fromPage(panel, prefix, turns);
    if (source) {
      body.innerHTML = source(turns);
      // The pane is the region; the section it holds is not another.
      var section = body.querySelector("section.variants");
      if (section) section.removeAttribute("aria-labelledby");
    } else if (figures) {
      var grid = document.createElement("div");
      grid.className = "variant-grid";
      grid.append.apply(grid, figures);
      body.appendChild(grid);
    }
    // The comparison says how many turns it is of.
    var of = source ? body.querySelector("section.variants") : panel;
    var seen = Math.min(turns, of ? +of.dataset.turns : 0);
    $("compare-title").textContent = body.querySelector("figure.variant")
        ? "At this stop: the same " + seen + (seen === 1 ? " pair" : " pairs") + " under other rules"
        : "At this stop: no pair yet under the other rules";
    draw(body);
  }
  function shown() { return !$("compare").hidden; }
  function setShown(on) {
    $("compare").hidden = !on;
    $("compare").removeAttribute("data-shown");
    $("compare-toggle").setAttribute("aria-pressed", on ? "true" : "false");
  }
  // The web edition's comparison, for the session starting: f(turns).
  function from(provider) {
    source = provider;
    $("compare").removeAttribute("data-shown");
  }
  return { draw: draw, showAt: showAt, shown: shown, setShown: setShown, from: from };
})();
