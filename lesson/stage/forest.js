// SPDX-License-Identifier: MIT
// Forest: the stage's drawing of the whole forest, a circle and a number
// for every node and a link to its parent, with a stop's marks: the pair,
// the nodes and links a find walked, the links compression re-pointed and
// the union made, the faint ghosts of the links they replaced, and each
// root's size. Where the nodes stand is Motion's.
function Forest(box) {
  var svg = make("svg", box, { "aria-hidden": "true" });
  // The page's own arrowhead, the C++'s #arrow, copied to be sized to stay
  // about 10 px on screen however the drawing is scaled.
  var marker = document.getElementById("arrow").cloneNode(true);
  marker.id = "stage-arrow";
  make("defs", svg).appendChild(marker);
  var linkLayer = make("g", svg), nodeLayer = make("g", svg);
  var nodes = [], links = [], ghosts = [];
  function node(n) {
    if (nodes[n]) return nodes[n];
    var g = make("g", nodeLayer, { "data-node": n });
    make("circle", g);
    make("text", g).textContent = n;
    make("text", g, { "class": "size", y: -Layout.size("layout-size-label") });
    return (nodes[n] = g);
  }
  function clear() {
    [linkLayer, nodeLayer].forEach(function (layer) { layer.textContent = ""; });
    nodes = [];
    links = [];
    ghosts = [];
  }
  // Drawn at scale, and scrolling in the box where fitted says so.
  function frame(fitted) {
    var arrow = 11 / fitted.scale;
    marker.setAttribute("markerWidth", arrow.toFixed(2));
    marker.setAttribute("markerHeight", arrow.toFixed(2));
    var view = fitted.view;
    svg.style.width = fitted.scrolls ? (view[2] * fitted.scale).toFixed(0) + "px" : "";
    svg.style.height = fitted.scrolls ? (view[3] * fitted.scale).toFixed(0) + "px" : "";
    box.classList.toggle("scrolls", fitted.scrolls);
    // A frame that scrolls can be scrolled from the keyboard.
    if (fitted.scrolls) box.tabIndex = 0; else box.removeAttribute("tabindex");
  }
  // Marks state's nodes and links; returns the nodes walked and the kind
  // of each changed link, by node, for the parent array.
  function mark(state) {
    var parents = state.parents, size = parents.map(function () { return 0; });
    parents.forEach(function (p, n) { size[rootIn(parents, n)]++; });
    var walked = {}, pair = {}, changed = {}, walkedLink = {};
    state.path.forEach(function (n) { walked[n] = true; });
    state.pair.forEach(function (n) { pair[n] = true; });
    state.compressed.forEach(function (link) { changed[link[0]] = "compressed"; });
    state.merged.forEach(function (link) { changed[link[0]] = "merged"; });
    for (var i = 0; i + 1 < state.path.length; ++i) walkedLink[state.path[i]] = state.path[i + 1];
    parents.forEach(function (p, n) {
      var g = node(n), circle = g.firstChild, root = p === n;
      g.setAttribute("data-parent", p);
      var classes = [root ? "root" : "", walked[n] ? "walked" : "", pair[n] ? "pair" : ""]
          .filter(Boolean).join(" ");
      if (classes) circle.setAttribute("class", classes); else circle.removeAttribute("class");
      var label = g.lastChild;
      label.textContent = root && size[n] > 1 ? "size " + size[n] : "";
      var line = links[n];
      if (root) {
        if (line) { line.remove(); links[n] = null; }
        return;
      }
      if (!line) line = links[n] = make("line", linkLayer, { "data-from": n });
      var kind = changed[n] || (walkedLink[n] === p ? "walked" : "");
      if (kind) line.setAttribute("class", kind); else line.removeAttribute("class");
      if (changed[n]) line.setAttribute("data-to", p); else line.removeAttribute("data-to");
    });
    ghosts.forEach(function (ghost) { ghost.remove(); });
    // The ghosts of re-pointed links lie under the links.
    ghosts = state.was.map(function (link) {
      var ghost = make("line", null, { "class": "was", "data-from": link[0], "data-to": link[1] });
      linkLayer.insertBefore(ghost, linkLayer.firstChild);
      return ghost;
    });
    return { walked: walked, changed: changed };
  }
  return {
    svg: svg, clear: clear, frame: frame, mark: mark,
    node: function (n) { return nodes[n]; },
    link: function (n) { return links[n]; },
    ghosts: function () { return ghosts; }
  };
}
